// GLSL generated for one fixed-function state combination. Matrices are
// uploaded as the row-major arrays the program keeps, so in GLSL `M * v`
// computes the row-vector product v * M.
#include <string>

#include "platform/gfx/DeviceTypes.h"
#include "platform/gfx/FixedFunctionKey.h"

namespace platform::gfx {

namespace {

// GLSL wants the version directive before anything else, so both builders start their source with
// this.
const char* kHeader = "#version 330 core\n";

std::string n(uint32_t i) { return std::to_string(i); }

// Colour source of a material part: the material, or a vertex colour.
std::string materialSource(const FixedFunctionKey& k, uint8_t source, const char* material) {
  // The attribute is declared only when the vertex has that colour, so naming it without the
  // has-flag would not compile. The material's uniform takes over in that case.
  if (k.colorVertex && source == MaterialSource::Color1 && k.hasDiffuse) return "a_diffuse";
  if (k.colorVertex && source == MaterialSource::Color2 && k.hasSpecular) return "a_specular";
  return material;
}

// Appends per-vertex lighting to the body of main. It needs `eye` to be declared already, and it
// writes both v_diffuse and v_specular, so the caller must not write them as well.
void lightingCode(const FixedFunctionKey& k, std::string& s) {
  // With a zero normal the dot product with each light is 0, which leaves only the emissive and
  // ambient parts.
  s += "  vec3 N = " + std::string(k.hasNormal ? "u_normalMatrix * a_normal" : "vec3(0.0)") + ";\n";
  // The generated test keeps a zero normal from being normalised, which would divide by zero.
  if (k.normalizeNormals && k.hasNormal) s += "  if (dot(N, N) > 0.0) N = normalize(N);\n";
  s += "  vec4 cd = " + materialSource(k, k.diffuseSource, "u_matDiffuse") + ";\n";
  s += "  vec4 ca = " + materialSource(k, k.ambientSource, "u_matAmbient") + ";\n";
  s += "  vec4 cs = " + materialSource(k, k.specularSource, "u_matSpecular") + ";\n";
  s += "  vec4 ce = " + materialSource(k, k.emissiveSource, "u_matEmissive") + ";\n";
  s += "  vec3 amb = u_globalAmbient.rgb, dif = vec3(0.0), spe = vec3(0.0);\n";
  s += "  vec3 toEye = " + std::string(k.localViewer ? "normalize(-eye.xyz)" : "vec3(0.0, 0.0, 1.0)") + ";\n";
  for (uint32_t i = 0; i < k.lightCount; ++i) {
    const std::string I = "[" + n(i) + "]";
    s += "  {\n    vec3 L; float att = 1.0;\n";
    // A directional light has no position: L is the reversed light direction and att stays 1.0.
    if (k.lightTypes[i] == static_cast<uint8_t>(LightType::Directional)) {
      s += "    L = -u_lightDir" + I + ";\n";
    } else {
      s += "    vec3 d = u_lightPos" + I + " - eye.xyz; float dist = length(d);\n";
      s += "    L = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);\n";
      s += "    vec4 A = u_lightAtten" + I + ";\n";
      // A.xyz are the constant, linear and quadratic factors and A.w is the range. With A.xyz =
      // (1, 0.1, 0) and a distance of 10, within range, att is 1 / (1 + 1) = 0.5. The max avoids a
      // division by zero when all three factors are 0.
      s += "    att = dist > A.w ? 0.0 : 1.0 / max(A.x + A.y * dist + A.z * dist * dist, 1e-6);\n";
      if (k.lightTypes[i] == static_cast<uint8_t>(LightType::Spot)) {
        s += "    vec4 S = u_lightSpot" + I + ";\n";
        // rho is the cosine of the angle off the spot's axis; S.x and S.y are the cosines of the
        // inner and outer cone and S.z the falloff exponent. With S = (0.9, 0.7, 1), a rho of 0.8
        // lies halfway and gives 0.5.
        s += "    float rho = dot(-L, u_lightDir" + I + ");\n";
        s += "    att *= rho > S.x ? 1.0 : (rho <= S.y ? 0.0 : pow(max((rho - S.y) / max(S.x - S.y, 1e-6), 0.0), "
             "S.z));\n";
      }
    }
    // Ambient light is added before the test of ndl, so faces turned away from the light receive
    // it too, reduced by the same attenuation.
    s += "    amb += u_lightAmbient" + I + ".rgb * att;\n";
    s += "    float ndl = dot(N, L);\n";
    s += "    if (ndl > 0.0) {\n      dif += u_lightDiffuse" + I + ".rgb * ndl * att;\n";
    if (k.specularEnable)
      s += "      vec3 H = normalize(toEye + L);\n      spe += u_lightSpecular" + I +
           ".rgb * pow(max(dot(N, H), 0.0), u_matPower) * att;\n";
    s += "    }\n  }\n";
  }
  // Alpha comes from the diffuse source alone; lights change only the colour. The specular sum
  // travels separately because the fragment shader adds it after texturing.
  s += "  v_diffuse = clamp(vec4(ce.rgb + ca.rgb * amb + cd.rgb * dif, cd.a), 0.0, 1.0);\n";
  s += "  v_specular = clamp(vec4(cs.rgb * spe, cs.a), 0.0, 1.0);\n";
}

// Builds the share of the pixel's own colour that remains: 1 is no fog, 0 full fog. u_fogParams
// holds start, end and density in x, y and z. The result is not clamped, which is left to the
// callers.
std::string fogFactor(uint8_t mode, const char* depth) {
  const std::string d = depth;
  switch (mode) {
    case FogMode::Exp:
      return "exp(-u_fogParams.z * " + d + ")";
    case FogMode::Exp2:
      return "exp(-(u_fogParams.z * " + d + ") * (u_fogParams.z * " + d + "))";
    default:
      // Linear fog from 10 to 50 at depth 20 gives (50 - 20) / 40 = 0.75. The max guards against
      // end being equal to start.
      return "(u_fogParams.y - " + d + ") / max(u_fogParams.y - u_fogParams.x, 1e-6)";
  }
}

// Names locals of the generated fragment main. The result is always a single term, bare or
// wrapped, so opExpr can put an operator or a swizzle such as .rgb straight after it.
std::string argExpr(uint8_t a, uint32_t stage) {
  std::string e;
  switch (a & TextureArg::SelectMask) {
    case TextureArg::Diffuse:
      e = "diffuse";
      break;
    case TextureArg::Current:
      // Stage 0 has no earlier result, so its current colour is the diffuse one.
      e = stage == 0 ? "diffuse" : "cur";
      break;
    case TextureArg::Texture:
      e = "t";
      break;
    case TextureArg::TFactor:
      e = "u_tfactor";
      break;
    case TextureArg::Specular:
      e = "specular";
      break;
    case TextureArg::Temp:
      e = "temp";
      break;
    default:
      e = "vec4(1.0)";
      break;
  }
  // 0x32 grows from t to vec4((t).a) and then to (vec4(1.0) - vec4((t).a)), so a texture alpha of
  // 0.25 reads as 0.75.
  if (a & TextureArg::AlphaReplicate) e = "vec4((" + e + ").a)";
  if (a & TextureArg::Complement) e = "(vec4(1.0) - " + e + ")";
  return e;
}

// Serves colour and alpha operations alike: each expression is a vec4, and the caller wraps it in
// parentheses, picks .rgb or .a and clamps. Only MultiplyAdd and Lerp use a0.
std::string opExpr(uint8_t op, const std::string& a0, const std::string& a1, const std::string& a2) {
  switch (op) {
    case TextureOp::SelectArg2:
      return a2;
    case TextureOp::Modulate:
      return a1 + " * " + a2;
    case TextureOp::Modulate2X:
      return a1 + " * " + a2 + " * 2.0";
    case TextureOp::Modulate4X:
      return a1 + " * " + a2 + " * 4.0";
    case TextureOp::Add:
      return a1 + " + " + a2;
    case TextureOp::AddSigned:
      return a1 + " + " + a2 + " - vec4(0.5)";
    case TextureOp::AddSigned2X:
      return "(" + a1 + " + " + a2 + " - vec4(0.5)) * 2.0";
    case TextureOp::Subtract:
      return a1 + " - " + a2;
    case TextureOp::AddSmooth:
      // Stays within 0 to 1 for inputs in that range: 0.5 and 0.5 give 0.5 + 0.5 - 0.25 = 0.75.
      return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    case TextureOp::BlendDiffuseAlpha:
      // mix returns its first operand at factor 0, so the second argument comes first: an alpha of
      // 1 selects the first argument.
      return "mix(" + a2 + ", " + a1 + ", diffuse.a)";
    case TextureOp::BlendTextureAlpha:
      return "mix(" + a2 + ", " + a1 + ", t.a)";
    case TextureOp::BlendFactorAlpha:
      return "mix(" + a2 + ", " + a1 + ", u_tfactor.a)";
    case TextureOp::BlendTextureAlphaPM:
      return a1 + " + " + a2 + " * (1.0 - t.a)";
    case TextureOp::BlendCurrentAlpha:
      return "mix(" + a2 + ", " + a1 + ", prev.a)";
    case TextureOp::ModulateAlphaAddColor:
      return "vec4(" + a1 + ".rgb + " + a1 + ".a * " + a2 + ".rgb, " + a1 + ".a)";
    case TextureOp::ModulateColorAddAlpha:
      return "vec4(" + a1 + ".rgb * " + a2 + ".rgb, " + a1 + ".a)";
    case TextureOp::ModulateInvAlphaAddColor:
      return "vec4((1.0 - " + a1 + ".a) * " + a2 + ".rgb + " + a1 + ".rgb, " + a1 + ".a)";
    case TextureOp::ModulateInvColorAddAlpha:
      return "vec4((vec3(1.0) - " + a1 + ".rgb) * " + a2 + ".rgb + vec3(" + a1 + ".a), " + a1 + ".a)";
    case TextureOp::DotProduct3:
      // Components store -1 to 1 as 0 to 1, so 0.5 is taken off each; the factor 4 undoes the two
      // halvings. Two vectors (0.5, 0.5, 1.0) give 0.5 * 0.5 * 4 = 1.
      return "vec4(dot(" + a1 + ".rgb - vec3(0.5), " + a2 + ".rgb - vec3(0.5)) * 4.0)";
    case TextureOp::MultiplyAdd:
      return a0 + " + " + a1 + " * " + a2;
    case TextureOp::Lerp:
      return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default:  // SelectArg1 and the bump-mapping operations the layer does not emulate
      return a1;
  }
}

// a8 is the alpha as a whole number from 0 to 255, so u_alphaRef has to be uploaded on that scale,
// not as 0 to 1.
const char* compare(uint8_t func) {
  switch (func) {
    case Cmp::Never:
      return "false";
    case Cmp::Less:
      return "a8 < u_alphaRef";
    case Cmp::Equal:
      return "a8 == u_alphaRef";
    case Cmp::LessEqual:
      return "a8 <= u_alphaRef";
    case Cmp::Greater:
      return "a8 > u_alphaRef";
    case Cmp::NotEqual:
      return "a8 != u_alphaRef";
    case Cmp::GreaterEqual:
      return "a8 >= u_alphaRef";
    default:
      return "true";
  }
}

}  // namespace

// Attributes are declared only when the key has them. The outputs must match the inputs of
// fragmentShaderSource in name, type and flat qualifier, or the two will not link, so both have to
// be built from the same key.
std::string vertexShaderSource(const FixedFunctionKey& k) {
  const std::string flat = k.flat ? "flat " : "";
  std::string s = kHeader;
  s += "layout(location = 0) in vec4 a_pos;\n";
  if (k.hasNormal) s += "layout(location = 1) in vec3 a_normal;\n";
  if (k.hasDiffuse) s += "layout(location = 2) in vec4 a_diffuse;\n";
  if (k.hasSpecular) s += "layout(location = 3) in vec4 a_specular;\n";
  // Locations are fixed so that vertex arrays can be set up without asking the program: set 2 is
  // at location 6.
  for (uint32_t i = 0; i < k.texSets; ++i) s += "layout(location = " + n(4 + i) + ") in vec4 a_tex" + n(i) + ";\n";
  // Declared for every key; those a variant does not read become inactive, and GL reports location
  // -1 for them.
  s +=
      "uniform mat4 u_worldView;\nuniform mat4 u_projection;\nuniform mat4 u_worldViewProjection;\n"
      "uniform mat3 u_normalMatrix;\n"
      "uniform vec4 u_viewport;\nuniform float u_depthBias;\n"
      "uniform vec4 u_matDiffuse, u_matAmbient, u_matSpecular, u_matEmissive;\nuniform float u_matPower;\n"
      "uniform vec4 u_globalAmbient;\nuniform vec4 u_fogParams;\n"
      "uniform vec4 u_lightDiffuse[8], u_lightSpecular[8], u_lightAmbient[8], u_lightAtten[8], u_lightSpot[8];\n"
      "uniform vec3 u_lightPos[8], u_lightDir[8];\n";
  s += flat + "out vec4 v_diffuse;\n" + flat + "out vec4 v_specular;\nout float v_fog;\n";
  for (uint32_t i = 0; i < k.texSets; ++i) s += "out vec4 v_tex" + n(i) + ";\n";
  s += "void main() {\n";
  // The program's pictures run top-down, GL's bottom-up, so where an edge
  // runs exactly through a row of pixel centres GL fills the bottom row the
  // program expects left empty, and leaves the top one. Moving everything up
  // by one step of the rasteriser's 1/256-pixel grid turns such ties into
  // clear cases decided the program's way; other edges move by less than
  // any pixel can show.
  if (k.pretransformed) {
    // Screen pixels with their centres on whole numbers, as the program
    // places them; GL puts pixel centres on halves.
    s +=
        "  float w = a_pos.w != 0.0 ? 1.0 / a_pos.w : 1.0;\n"
        "  vec2 ndc = vec2((a_pos.x + 0.5 - u_viewport.x) / u_viewport.z * 2.0 - 1.0,\n"
        "                  1.0 - (a_pos.y + 0.5 - 0.00390625 - u_viewport.y) / u_viewport.w * 2.0);\n"
        "  gl_Position = vec4(ndc * w, (a_pos.z * 2.0 - 1.0 + u_depthBias * 2.0) * w, w);\n"
        "  vec4 eye = vec4(0.0, 0.0, 0.0, 1.0);\n";
  } else {
    // Only lighting and fog by distance need the eye-space position; without
    // them one matrix, multiplied once per change, places the vertex.
    s += k.lighting || k.fog == FogSource::Vertex || k.fog == FogSource::Table
             ? "  vec4 eye = u_worldView * vec4(a_pos.xyz, 1.0);\n"
               "  gl_Position = u_projection * eye;\n"
             : "  gl_Position = u_worldViewProjection * vec4(a_pos.xyz, 1.0);\n";
    // Clip x and y are scaled by w because the division by w comes later. The viewport is 2 units
    // wide, so 1 / width is half a pixel to the right and -1 / height half a pixel down; 0.0078125
    // / height is the 1/256 pixel up. Depth goes from 0..1 to GL's -1..1: a z / w of 0.5 becomes
    // 0.
    s +=
        "  gl_Position.xy += vec2(1.0 / u_viewport.z, (0.0078125 - 1.0) / u_viewport.w) * gl_Position.w;\n"
        "  gl_Position.z = gl_Position.z * 2.0 - gl_Position.w + u_depthBias * 2.0 * gl_Position.w;\n";
  }
  if (k.lighting) {
    lightingCode(k, s);
  } else {
    // Without vertex colours the diffuse is opaque white, neutral in a modulate, and the specular
    // adds nothing.
    s += "  v_diffuse = " + std::string(k.hasDiffuse ? "a_diffuse" : "vec4(1.0)") + ";\n";
    s += "  v_specular = " + std::string(k.hasSpecular ? "a_specular" : "vec4(0.0)") + ";\n";
  }
  switch (k.fog) {
    case FogSource::Vertex:
      // Vertex fog computes the factor here and interpolates it, while table fog passes the depth
      // on and computes the factor per pixel.
      s += "  v_fog = clamp(" + fogFactor(k.fogMode, "abs(eye.z)") + ", 0.0, 1.0);\n";
      break;
    case FogSource::Table:
      s += "  v_fog = abs(eye.z);\n";
      break;
    case FogSource::SpecularAlpha:
      // The key builder picks this source only when the vertex has a specular colour, so
      // a_specular is declared.
      s += "  v_fog = a_specular.a;\n";
      break;
    default:
      s += "  v_fog = 1.0;\n";
  }
  for (uint32_t i = 0; i < k.texSets; ++i) s += "  v_tex" + n(i) + " = a_tex" + n(i) + ";\n";
  s += "}\n";
  return s;
}

std::string fragmentShaderSource(const FixedFunctionKey& k) {
  const std::string flat = k.flat ? "flat " : "";
  std::string s = kHeader;
  s += flat + "in vec4 v_diffuse;\n" + flat + "in vec4 v_specular;\nin float v_fog;\n";
  for (uint32_t i = 0; i < k.texSets; ++i) s += "in vec4 v_tex" + n(i) + ";\n";
  // Samplers are numbered by stage, not by coordinate set; a stage without a texture gets none and
  // reads white instead.
  for (uint32_t i = 0; i < k.stageCount; ++i)
    if (k.stages[i].textured) s += "uniform sampler2D u_tex" + n(i) + ";\n";
  s += "uniform vec4 u_tfactor;\nuniform vec4 u_fogColor;\nuniform vec4 u_fogParams;\nuniform float u_alphaRef;\n";
  s += "out vec4 o_color;\nvoid main() {\n";
  // cur starts as the diffuse colour, so a key with no stages draws the plain vertex colour.
  s += "  vec4 diffuse = v_diffuse, specular = v_specular, cur = diffuse, temp = vec4(0.0);\n";
  for (uint32_t i = 0; i < k.stageCount; ++i) {
    const StageKey& st = k.stages[i];
    // Each stage gets its own block so that the names prev, t, c and a can be reused.
    s += "  {\n    vec4 prev = cur;\n";
    if (st.textured) {
      const std::string tc = st.texSet == 0xFF ? "vec2(0.0)" : "v_tex" + n(st.texSet) + ".xy";
      s += "    vec4 t = texture(u_tex" + n(i) + ", " + tc + ");\n";
    } else {
      s += "    vec4 t = vec4(1.0);\n";
    }
    const std::string color =
        opExpr(st.colorOp, argExpr(st.colorArg0, i), argExpr(st.colorArg1, i), argExpr(st.colorArg2, i));
    // Clamping after each stage makes bright results saturate before the next one reads them: 0.8
    // * 0.9 * 2 = 1.44 becomes 1.
    s += "    vec3 c = clamp((" + color + ").rgb, 0.0, 1.0);\n";
    if (st.alphaOp == TextureOp::Disable || st.alphaOp == 0) {
      s += "    float a = prev.a;\n";
    } else {
      const std::string alpha =
          opExpr(st.alphaOp, argExpr(st.alphaArg0, i), argExpr(st.alphaArg1, i), argExpr(st.alphaArg2, i));
      s += "    float a = clamp((" + alpha + ").a, 0.0, 1.0);\n";
    }
    // A stage that writes temp leaves cur alone, so the next stage still sees the earlier colour
    // as Current.
    s += st.resultTemp ? "    temp = vec4(c, a);\n" : "    cur = vec4(c, a);\n";
    s += "  }\n";
  }
  // Specular is added after the texture stages and before fog, so textures do not tint it but fog
  // covers it.
  if (k.specularEnable) s += "  cur.rgb = clamp(cur.rgb + specular.rgb, 0.0, 1.0);\n";
  if (k.fog == FogSource::Table) {
    s += "  float f = clamp(" + fogFactor(k.fogMode, "v_fog") + ", 0.0, 1.0);\n";
    s += "  cur.rgb = mix(u_fogColor.rgb, cur.rgb, f);\n";
  } else if (k.fog != FogSource::None) {
    s += "  cur.rgb = mix(u_fogColor.rgb, cur.rgb, clamp(v_fog, 0.0, 1.0));\n";
  }
  // Leaving the test out for Always spares the shader a discard, which can keep the GPU from
  // testing depth early.
  if (k.alphaFunc != Cmp::Always) {
    // Rounding to a whole number makes Equal and NotEqual exact: an alpha of 0.5 gives
    // floor(128.0) = 128.
    s += "  float a8 = floor(cur.a * 255.0 + 0.5);\n";
    s += "  if (!(" + std::string(compare(k.alphaFunc)) + ")) discard;\n";
  }
  s += "  o_color = cur;\n}\n";
  return s;
}

}  // namespace platform::gfx
