/*
 * Builds one GL program per fixed-function state key by generating both shader sources from the
 * key, compiling and linking them, and looking up the uniform locations once. Later requests for
 * the key return the stored entry. Compiling, linking and clear all call GL, so they need the
 * context to be current.
 */
#include "platform/gfx/ShaderCache.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/Diagnostics.h"

namespace platform::gfx {

namespace {

// A template because shaders and programs have separate log functions with the same parameters.
// The zeroed buffer stays terminated even when GL writes nothing.
template <typename InfoLog>
void appendLog(GLuint object, InfoLog infoLog, std::string& log) {
  char buffer[2048] = {};
  infoLog(object, sizeof buffer - 1, nullptr, buffer);
  log += buffer;
}

GLuint compile(GLenum type, const std::string& source, std::string& log) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    appendLog(shader, glGetShaderInfoLog, log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint linkShaderCache(const FixedFunctionKey& key, std::string& log) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexShaderSource(key), log);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentShaderSource(key), log);
  GLuint program = 0;
  // Both stages are compiled before this test, so the log holds the errors of both when both fail.
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The binding takes effect at link time and so has to come before glLinkProgram.
    glBindFragDataLocation(program, 0, "o_color");
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      appendLog(program, glGetProgramInfoLog, log);
      glDeleteProgram(program);
      program = 0;
    }
  }
  // GL keeps an attached shader until its program is deleted, so the program stays usable.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace

ShaderCache::~ShaderCache() = default;  // the owner clears while its context is current

ShaderProgram* ShaderCache::get(const FixedFunctionKey& key) {
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second.get();
  std::string log;
  const GLuint program = linkShaderCache(key, log);
  if (!program) {
    report(Severity::Error, "gfx.ShaderCache", "fixed-function shader failed: " + log);
    // The null entry remembers the failure: the next request finds it and returns null without
    // compiling or reporting again.
    programs_.emplace(key, nullptr);
    return nullptr;
  }
  auto p = std::make_unique<ShaderProgram>();
  p->program = program;
  // Gives -1 for a uniform the program does not use, and GL ignores values set at location -1.
  auto loc = [program](const char* name) { return glGetUniformLocation(program, name); };
  p->worldView = loc("u_worldView");
  p->projection = loc("u_projection");
  p->worldViewProjection = loc("u_worldViewProjection");
  p->normalMatrix = loc("u_normalMatrix");
  p->viewport = loc("u_viewport");
  p->depthBias = loc("u_depthBias");
  p->matDiffuse = loc("u_matDiffuse");
  p->matAmbient = loc("u_matAmbient");
  p->matSpecular = loc("u_matSpecular");
  p->matEmissive = loc("u_matEmissive");
  p->matPower = loc("u_matPower");
  p->globalAmbient = loc("u_globalAmbient");
  p->fogParams = loc("u_fogParams");
  p->fogColor = loc("u_fogColor");
  p->tfactor = loc("u_tfactor");
  p->alphaRef = loc("u_alphaRef");
  p->lightDiffuse = loc("u_lightDiffuse");
  p->lightSpecular = loc("u_lightSpecular");
  p->lightAmbient = loc("u_lightAmbient");
  p->lightAtten = loc("u_lightAtten");
  p->lightSpot = loc("u_lightSpot");
  p->lightPos = loc("u_lightPos");
  p->lightDir = loc("u_lightDir");
  // glUniform1i writes to the program in use, so it must be bound first; it is still bound when
  // get returns. Sampler u_texN reads texture unit N from then on.
  glUseProgram(program);
  for (int i = 0; i < 8; ++i) {
    const std::string name = "u_tex" + std::to_string(i);
    const GLint l = glGetUniformLocation(program, name.c_str());
    if (l >= 0) glUniform1i(l, i);
  }
  // The map owns the struct on the heap, so this pointer survives later insertions and stays valid
  // until clear().
  ShaderProgram* result = p.get();
  programs_.emplace(key, std::move(p));
  return result;
}

void ShaderCache::clear() {
  // Failed keys hold null and have no program to delete.
  for (auto& [key, program] : programs_)
    if (program) glDeleteProgram(program->program);
  programs_.clear();
}

}  // namespace platform::gfx
