/*
 * Keeps one process-wide sink behind a mutex and hands each report to it, or prints to standard
 * error while it is empty.
 */
#include "platform/Diagnostics.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex g_sinkMutex;
DiagnosticSink g_sink;
}  // namespace

void setDiagnosticSink(DiagnosticSink sink) {
  std::lock_guard lock(g_sinkMutex);
  g_sink = std::move(sink);
}

void report(Severity severity, const std::string& where, const std::string& what) {
  DiagnosticSink sink;
  {
    std::lock_guard lock(g_sinkMutex);
    // Copied so that the sink runs outside the lock; a sink that itself calls report would
    // otherwise deadlock.
    sink = g_sink;
  }
  if (sink) {
    sink(severity, where, what);
    return;
  }
  std::fprintf(stderr, "[%s] %s: %s\n",
               severity == Severity::Error ? "error" : severity == Severity::Warning ? "warning" : "info",
               where.c_str(), what.c_str());
}

}  // namespace platform
