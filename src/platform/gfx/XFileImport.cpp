#include "platform/gfx/XFileImport.h"

#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <system_error>
#include <type_traits>

#include "platform/dynlib/DynamicLibrary.h"

namespace platform::gfx::xfile {

namespace {

// The child's message, in the machine's own byte order (both ends are the same
// program): kMagic, a kind, the kind's data, kEnd. A scene is its meshes
// (material, vertex count, flags, positions, normals, texture pairs, triangle
// count, indices, faces left out) and its materials (diffuse, specular, emissive, power,
// texture name).
constexpr uint32_t kMagic = 0x58494D50;  // "XIMP"
constexpr uint32_t kEnd = 0x58454E44;    // "XEND"
constexpr uint32_t kKindScene = 0, kKindError = 1, kKindTooManyVertices = 2;
constexpr uint32_t kHasNormals = 1, kHasUvs = 2;
constexpr uint32_t kMaxVertices = 65536;
// A mesh of 65,536 vertices needs 2 MiB; this leaves room for millions of
// triangles and still bounds what a broken child can make the parent hold.
constexpr size_t kMaxMessageBytes = size_t{64} << 20;
// Real files import in well under a second of processor time and a few
// megabytes; a reader stuck in a loop, or sizing arrays from a count the file
// cannot back, is stopped by these limits (the processor time counts in the
// child, the wall time in the parent, for a child that hangs without working).
constexpr rlim_t kCpuSeconds = 10;
constexpr auto kTimeLimit = std::chrono::seconds(30);
constexpr uint64_t kMemoryBytes = uint64_t{1} << 30;  // on top of what the parent has mapped
constexpr int kExitFailed = 3;
constexpr int kChildFd = 3;  // the pipe's write end in the child, after stdin, stdout and stderr

// The reader's library is loaded on the first import, not with the program:
// it is large and most starts never read a ".x" file. Its C interface is
// used, whose functions can be looked up by name; the parent loads it before
// the fork, so the child only calls into code already mapped.
struct AssimpApi {
  decltype(&::aiImportFileFromMemory) importFromMemory = nullptr;
  decltype(&::aiGetErrorString) errorString = nullptr;
  decltype(&::aiGetMaterialColor) colour = nullptr;
  decltype(&::aiGetMaterialFloatArray) floats = nullptr;
  decltype(&::aiGetMaterialTextureCount) textureCount = nullptr;
  decltype(&::aiGetMaterialTexture) texture = nullptr;
};

// The loaded interface, or nullptr with the reason in `error`; loaded once,
// also when several threads import at the same time.
const AssimpApi* assimpApi(std::string& error) {
  static platform::DynamicLibrary library;
  static AssimpApi api;
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] {
    if (!library.open(ROVU_ASSIMP_LIBRARY)) {
      failure = "the .x reader (" ROVU_ASSIMP_LIBRARY ") cannot be loaded: " + library.error();
      return;
    }
    const auto find = [](auto& to, const char* name) {
      to = library.function<std::remove_reference_t<decltype(to)>>(name);
      return to != nullptr;
    };
    if (!find(api.importFromMemory, "aiImportFileFromMemory") || !find(api.errorString, "aiGetErrorString") || !find(api.colour, "aiGetMaterialColor") ||
        !find(api.floats, "aiGetMaterialFloatArray") || !find(api.textureCount, "aiGetMaterialTextureCount") ||
        !find(api.texture, "aiGetMaterialTexture"))
      failure = "the .x reader (" ROVU_ASSIMP_LIBRARY ") lacks a function: " + library.error();
  });
  if (!failure.empty()) {
    error = failure;
    return nullptr;
  }
  return &api;
}

// ---- the child ----
//
// The child is a copy of a possibly multi-threaded program: it must not take
// locks another thread may have held at the fork (no reports, no stdio of
// ours). It imports, writes through its own fixed buffer and leaves by _exit,
// so no exit handlers or leak checks of the parent run in it.

class PipeWriter {
 public:
  explicit PipeWriter(int fd) : fd_(fd) {}

  bool put(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
      if (used_ == sizeof buffer_ && !flush()) return false;
      const size_t n = std::min(size, sizeof buffer_ - used_);
      std::memcpy(buffer_ + used_, p, n);
      used_ += n;
      p += n;
      size -= n;
    }
    return true;
  }
  bool u32(uint32_t v) { return put(&v, sizeof v); }
  bool text(const char* s) {
    const auto n = static_cast<uint32_t>(std::strlen(s));
    return u32(n) && put(s, n);
  }

  bool flush() {
    size_t done = 0;
    while (done < used_) {
      const ssize_t w = ::write(fd_, buffer_ + done, used_ - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += static_cast<size_t>(w);
    }
    used_ = 0;
    return true;
  }

 private:
  int fd_;
  size_t used_ = 0;
  uint8_t buffer_[16384];
};

bool putColour(PipeWriter& w, const AssimpApi& ai, const aiMaterial& m, const char* key, unsigned type,
               unsigned index) {
  aiColor4D c(0, 0, 0, 0);
  if (ai.colour(&m, key, type, index, &c) != AI_SUCCESS) c = aiColor4D(0, 0, 0, 0);
  const float f[4] = {c.r, c.g, c.b, c.a};
  return w.put(f, sizeof f);
}

bool putMaterial(PipeWriter& w, const AssimpApi& ai, const aiMaterial& m) {
  if (!putColour(w, ai, m, AI_MATKEY_COLOR_DIFFUSE) || !putColour(w, ai, m, AI_MATKEY_COLOR_SPECULAR) ||
      !putColour(w, ai, m, AI_MATKEY_COLOR_EMISSIVE))
    return false;
  ai_real power = 0;
  if (ai.floats(&m, AI_MATKEY_SHININESS, &power, nullptr) != AI_SUCCESS) power = 0;
  const float shown = static_cast<float>(power);
  aiString texture;
  if (ai.textureCount(&m, aiTextureType_DIFFUSE) == 0 ||
      ai.texture(&m, aiTextureType_DIFFUSE, 0, &texture, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) !=
          AI_SUCCESS)
    texture.Clear();
  return w.put(&shown, sizeof shown) && w.text(texture.C_Str());
}

bool putMesh(PipeWriter& w, const aiMesh& m) {
  const bool normals = m.HasNormals(), uvs = m.HasTextureCoords(0);
  if (!w.u32(m.mMaterialIndex) || !w.u32(m.mNumVertices) || !w.u32((normals ? kHasNormals : 0) | (uvs ? kHasUvs : 0)))
    return false;
  for (unsigned v = 0; v < m.mNumVertices; ++v) {
    const float p[3] = {m.mVertices[v].x, m.mVertices[v].y, m.mVertices[v].z};
    if (!w.put(p, sizeof p)) return false;
  }
  for (unsigned v = 0; normals && v < m.mNumVertices; ++v) {
    const float n[3] = {m.mNormals[v].x, m.mNormals[v].y, m.mNormals[v].z};
    if (!w.put(n, sizeof n)) return false;
  }
  for (unsigned v = 0; uvs && v < m.mNumVertices; ++v) {
    const float t[2] = {m.mTextureCoords[0][v].x, m.mTextureCoords[0][v].y};
    if (!w.put(t, sizeof t)) return false;
  }
  uint32_t triangles = 0;
  for (unsigned f = 0; f < m.mNumFaces; ++f) triangles += m.mFaces[f].mNumIndices == 3;
  if (!w.u32(triangles)) return false;
  for (unsigned f = 0; f < m.mNumFaces; ++f) {
    const aiFace& face = m.mFaces[f];
    // Points and lines are not drawn. The reader also makes them of faces
    // whose corners name missing vertices: they are counted, so the file can
    // be reported.
    if (face.mNumIndices == 3 && !w.put(face.mIndices, 3 * sizeof(uint32_t))) return false;
  }
  return w.u32(m.mNumFaces - triangles);
}

bool writeImport(const AssimpApi& ai, std::span<const uint8_t> bytes, PipeWriter& w) {
  // The importer turns the file's left-handed data into its own right-handed
  // frame; converting back leaves positions, texture coordinates and the
  // winding as the file has them.
  const unsigned flags = aiProcess_ConvertToLeftHanded | aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                         aiProcess_PreTransformVertices;
  const aiScene* scene = bytes.size() > UINT_MAX ? nullptr
                                                 : ai.importFromMemory(reinterpret_cast<const char*>(bytes.data()),
                                                                       static_cast<unsigned>(bytes.size()), flags, "x");
  if (!w.u32(kMagic)) return false;
  if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0) {
    const char* reason = bytes.size() > UINT_MAX ? "the file is too large" : ai.errorString();
    // The reader turns running out of its memory limit into this error text.
    const char* error = std::strcmp(reason, "std::bad_alloc") == 0
                            ? "the reader needed more memory than it may use for a mesh"
                            : reason;
    return w.u32(kKindError) && w.text(error) && w.u32(kEnd) && w.flush();
  }
  uint64_t vertices = 0;
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) vertices += scene->mMeshes[i]->mNumVertices;
  if (vertices > kMaxVertices) return w.u32(kKindTooManyVertices) && w.u32(kEnd) && w.flush();
  if (!w.u32(kKindScene) || !w.u32(scene->mNumMeshes)) return false;
  for (unsigned i = 0; i < scene->mNumMeshes; ++i)
    if (!putMesh(w, *scene->mMeshes[i])) return false;
  if (!w.u32(scene->mNumMaterials)) return false;
  for (unsigned i = 0; i < scene->mNumMaterials; ++i)
    if (!putMaterial(w, ai, *scene->mMaterials[i])) return false;
  return w.u32(kEnd) && w.flush();
}

// Sets the child's limits: `addressSpace` bytes of memory mapped in all (0:
// no limit) and kCpuSeconds of processor time, after which SIGXCPU ends it
// (and SIGKILL a second later).
void limitChild(uint64_t addressSpace) {
  if (addressSpace != 0) {
    const rlimit memory{addressSpace, addressSpace};
    setrlimit(RLIMIT_AS, &memory);
  }
  const rlimit cpu{kCpuSeconds, kCpuSeconds + 1};
  setrlimit(RLIMIT_CPU, &cpu);
}

[[noreturn]] void runChild(const AssimpApi& ai, std::span<const uint8_t> bytes, int fd, uint64_t addressSpace) {
  // Only the pipe stays open: a write end of another thread's pipe held here
  // would keep that reader from seeing its end until this child is done.
  if (fd != kChildFd) {
    if (::dup2(fd, kChildFd) < 0) _exit(kExitFailed);
    fd = kChildFd;
  }
  ::close_range(kChildFd + 1, ~0u, 0);
  // A crash here is expected on damaged input: no core file, and none of the
  // parent's handlers (crash reports, sanitizers) for it; stderr (where the
  // reader's own assertions print) goes nowhere.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE, SIGXCPU}) sigaction(s, &plain, nullptr);
  limitChild(addressSpace);
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull >= 0) {
    ::dup2(devNull, STDERR_FILENO);
    ::close(devNull);
  }
  int status = kExitFailed;
  try {
    PipeWriter writer(fd);
    if (writeImport(ai, bytes, writer)) status = 0;
  } catch (...) {
    // Out of memory or an error the reader did not catch: the parent sees the
    // exit status and an incomplete message.
  }
  _exit(status);
}

// ---- the parent ----

enum class ReadEnd { Complete, TooLarge, TimedOut, Failed };

ReadEnd readAll(int fd, std::vector<uint8_t>& out) {
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  uint8_t chunk[16384];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return ReadEnd::TimedOut;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return ReadEnd::Failed;
    if (ready == 0) return ReadEnd::TimedOut;
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return ReadEnd::Failed;
    if (n == 0) return ReadEnd::Complete;
    if (out.size() + static_cast<size_t>(n) > kMaxMessageBytes) return ReadEnd::TooLarge;
    out.insert(out.end(), chunk, chunk + n);
  }
}

// waitpid, retried when a signal interrupts it. False when the child cannot
// be waited for (for instance when the program lets children reap
// themselves).
bool reap(pid_t pid, int& status) {
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, 0);
    if (r == pid) return true;
    if (r < 0 && errno == EINTR) continue;
    return false;
  }
}

// Reads the message back; every count is checked against the bytes left
// before anything is sized from it.
class MessageReader {
 public:
  explicit MessageReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool u32(uint32_t& v) { return take(&v, sizeof v); }
  bool f32(float& v) { return take(&v, sizeof v); }
  bool floats(std::vector<float>& v, uint64_t count) {
    if (count > left() / sizeof(float)) return false;
    v.resize(count);
    return take(v.data(), count * sizeof(float));
  }
  bool indices(std::vector<uint32_t>& v, uint64_t count) {
    if (count > left() / sizeof(uint32_t)) return false;
    v.resize(count);
    return take(v.data(), count * sizeof(uint32_t));
  }
  bool text(std::string& s) {
    uint32_t n = 0;
    if (!u32(n) || n > left()) return false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return true;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  size_t left() const { return bytes_.size() - at_; }
  bool take(void* to, size_t n) {
    if (n > left()) return false;
    if (n > 0) std::memcpy(to, bytes_.data() + at_, n);
    at_ += n;
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

bool readColour(MessageReader& r, ColorValue& c) { return r.f32(c.r) && r.f32(c.g) && r.f32(c.b) && r.f32(c.a); }

bool readScene(MessageReader& r, ImportedScene& scene) {
  uint32_t meshes = 0;
  if (!r.u32(meshes)) return false;
  for (uint32_t i = 0; i < meshes; ++i) {
    ImportedMesh m;
    uint32_t flags = 0, triangles = 0;
    if (!r.u32(m.material) || !r.u32(m.vertexCount) || !r.u32(flags)) return false;
    const uint64_t v = m.vertexCount;
    if (!r.floats(m.positions, v * 3)) return false;
    if ((flags & kHasNormals) != 0 && !r.floats(m.normals, v * 3)) return false;
    if ((flags & kHasUvs) != 0 && !r.floats(m.uvs, v * 2)) return false;
    if (!r.u32(triangles) || !r.indices(m.triangles, uint64_t{triangles} * 3) || !r.u32(m.facesLeftOut))
      return false;
    scene.meshes.push_back(std::move(m));
  }
  uint32_t materials = 0;
  if (!r.u32(materials)) return false;
  for (uint32_t i = 0; i < materials; ++i) {
    XMaterial x;
    if (!readColour(r, x.material.diffuse) || !readColour(r, x.material.specular) ||
        !readColour(r, x.material.emissive) || !r.f32(x.material.power) || !r.text(x.textureFile))
      return false;
    // The file has no ambient colour.
    x.material.ambient = x.material.diffuse;
    scene.materials.push_back(std::move(x));
  }
  return true;
}

}  // namespace

ImportStatus readImportMessage(std::span<const uint8_t> message, ImportedScene& out, std::string& error) {
  MessageReader r(message);
  uint32_t magic = 0, kind = 0, end = 0;
  ImportStatus status = ImportStatus::Ok;
  ImportedScene scene;
  bool whole = r.u32(magic) && magic == kMagic && r.u32(kind);
  if (whole && kind == kKindScene) {
    whole = readScene(r, scene);
  } else if (whole && kind == kKindError) {
    whole = r.text(error);
    status = ImportStatus::Unreadable;
  } else if (whole && kind == kKindTooManyVertices) {
    status = ImportStatus::TooManyVertices;
  } else {
    whole = false;
  }
  if (!whole || !r.u32(end) || end != kEnd || !r.atEnd()) {
    error = "damaged file: the reader gave no whole result";
    return ImportStatus::Damaged;
  }
  if (status == ImportStatus::Ok) out = std::move(scene);
  return status;
}

namespace {

// The address space the process has mapped now (its whole size, as the
// memory limit counts it), or 0 when it cannot be read. Read before the fork:
// the child may not allocate.
uint64_t mappedBytes() {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[64] = {};
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  uint64_t pages = 0;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pages = pages * 10 + uint64_t(text[i] - '0');
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  return pageSize > 0 ? pages * uint64_t(pageSize) : 0;
}

std::string describeEnd(int status) {
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
    return "damaged file: the reader was stopped after " + std::to_string(kCpuSeconds) + " s of processor time on it";
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
    return "damaged file: the reader was stopped on it, out of processor time or memory (signal 9)";
  if (WIFSIGNALED(status))
    return "damaged file: the reader crashed on it (signal " + std::to_string(WTERMSIG(status)) + ")";
  return "damaged file: the reader failed on it (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
}

}  // namespace

ImportStatus importScene(std::span<const uint8_t> bytes, ImportedScene& out, std::string& error) {
  const AssimpApi* ai = assimpApi(error);
  if (!ai) return ImportStatus::Unreadable;
  const uint64_t mapped = mappedBytes();
  const uint64_t addressSpace = mapped != 0 ? mapped + kMemoryBytes : 0;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = "cannot start the reader: " + std::generic_category().message(errno);
    return ImportStatus::NoProcess;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = "cannot start the reader: " + std::generic_category().message(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return ImportStatus::NoProcess;
  }
  if (pid == 0) {
    ::close(fds[0]);
    runChild(*ai, bytes, fds[1], addressSpace);
  }
  ::close(fds[1]);
  std::vector<uint8_t> message;
  ReadEnd end = ReadEnd::Failed;
  try {
    end = readAll(fds[0], message);
  } catch (const std::bad_alloc&) {
    end = ReadEnd::TooLarge;
  }
  ::close(fds[0]);
  if (end != ReadEnd::Complete) ::kill(pid, SIGKILL);
  int status = 0;
  const bool reaped = reap(pid, status);
  switch (end) {
    case ReadEnd::Complete:
      break;
    case ReadEnd::TooLarge:
      error = "the file's meshes are too large to read";
      return ImportStatus::Unreadable;
    case ReadEnd::TimedOut:
      error = "damaged file: the reader did not finish within " + std::to_string(kTimeLimit.count()) + " s";
      return ImportStatus::Damaged;
    case ReadEnd::Failed:
      error = "damaged file: the reader's result could not be read";
      return ImportStatus::Damaged;
  }
  // Without a status (children reaped elsewhere) the message's end marker,
  // written last, still proves the child finished.
  if (reaped && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    error = describeEnd(status);
    return ImportStatus::Damaged;
  }
  return readImportMessage(message, out, error);
}

}  // namespace platform::gfx::xfile
