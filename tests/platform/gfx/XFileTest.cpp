#include "platform/gfx/XFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "TempDir.h"
#include "platform/Diagnostics.h"
#include "platform/gfx/XFileImport.h"

using namespace platform::gfx;


namespace {

const std::filesystem::path kTextFile = std::filesystem::path(ROVU_FIXTURES) / "gfx" / "zwei_materialien.x";

// The binary form of a text ".x" file: names, strings, braces, and the
// numbers as lists of integers or floats; separators carry no token.
std::string toBinary(const std::string& text) {
  std::string out = "xof 0302bin 0032";
  const auto word = [&](uint16_t w) { out.append(reinterpret_cast<const char*>(&w), 2); };
  const auto dword = [&](uint32_t d) { out.append(reinterpret_cast<const char*>(&d), 4); };
  std::vector<std::string> numbers;
  const auto flush = [&] {
    if (numbers.empty()) return;
    const bool floats = numbers.front().find('.') != std::string::npos;
    word(floats ? 7 : 6);
    dword(static_cast<uint32_t>(numbers.size()));
    for (const auto& n : numbers) {
      if (floats) {
        const float f = std::stof(n);
        out.append(reinterpret_cast<const char*>(&f), 4);
      } else {
        dword(static_cast<uint32_t>(std::stoul(n)));
      }
    }
    numbers.clear();
  };
  size_t i = text.find('\n');
  while (++i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c)) || c == ';' || c == ',') continue;
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
      size_t end = text.find_first_not_of("-0123456789.", i);
      const std::string n = text.substr(i, end - i);
      if (!numbers.empty() && (numbers.front().find('.') == std::string::npos) != (n.find('.') == std::string::npos))
        flush();
      numbers.push_back(n);
      i = end - 1;
      continue;
    }
    flush();
    if (c == '{' || c == '}') {
      word(c == '{' ? 10 : 11);
    } else if (c == '"') {
      const size_t end = text.find('"', i + 1);
      const std::string s = text.substr(i + 1, end - i - 1);
      word(2);
      dword(static_cast<uint32_t>(s.size()));
      out += s;
      word(20);  // the string's terminating semicolon
      i = end;
    } else {
      size_t end = i;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
      word(1);
      dword(static_cast<uint32_t>(end - i));
      out += text.substr(i, end - i);
      i = end - 1;
    }
  }
  flush();
  return out;
}

std::span<const uint8_t> bytesOf(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

struct Reports {
  std::vector<std::string> lines;
  Reports() {
    platform::setDiagnosticSink(
        [this](platform::Severity, const std::string&, const std::string& what) { lines.push_back(what); });
  }
  ~Reports() { platform::setDiagnosticSink({}); }
};

void expectTwoMaterialFixture(const XMeshData& x) {
  ASSERT_NE(x.mesh, nullptr);
  ASSERT_EQ(x.materials.size(), 2u);
  EXPECT_EQ(x.materials[0].textureFile, "Texturen\\rot.png");
  EXPECT_EQ(x.materials[1].textureFile, "gruen.bmp");
  const Material& rot = x.materials[0].material;
  EXPECT_EQ(rot.diffuse, (ColorValue{1, 0, 0, 1}));
  EXPECT_EQ(rot.ambient, rot.diffuse);
  EXPECT_FLOAT_EQ(rot.power, 12.5f);
  EXPECT_FLOAT_EQ(rot.specular.r, 0.5f);
  EXPECT_FLOAT_EQ(rot.emissive.r, 0.1f);
  EXPECT_FLOAT_EQ(x.materials[1].material.diffuse.a, 0.5f);

  const Mesh& m = *x.mesh;
  EXPECT_EQ(m.format(), Fvf::Xyz | Fvf::Normal | Fvf::tex(1));
  ASSERT_EQ(m.attributeTable().size(), 2u);
  EXPECT_EQ(m.attributeTable()[0].attribId, 0u);
  EXPECT_EQ(m.attributeTable()[0].faceCount, 1u);
  EXPECT_EQ(m.attributeTable()[1].attribId, 1u);
  EXPECT_EQ(m.attributeTable()[1].faceCount, 2u);
  // Subset 0 is the file's second face (3, 4, 5), corners in the file's order,
  // turned and moved by its frame (a quarter turn about z, then (10, 20, 30)).
  const Vector3 want[3] = {{10, 20, 32}, {10, 21, 32}, {9, 20, 32}};
  const float wantUv[3][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}};
  for (int k = 0; k < 3; ++k) {
    const uint16_t v = m.indices()[k];
    EXPECT_EQ(m.position(v), want[k]) << k;
    EXPECT_EQ(m.normal(v), (Vector3{0, 0, 1}));
    float uv[2];
    std::memcpy(uv, m.vertexData().data() + size_t{v} * m.vertexSize() + m.layout().texOffset[0], sizeof uv);
    EXPECT_EQ(uv[0], wantUv[k][0]);
    EXPECT_EQ(uv[1], wantUv[k][1]);
  }
}

}  // namespace

TEST(XFile, TextFileLoadsOneSubsetPerMaterial) {
  XMeshData x;
  ASSERT_EQ(loadXFile(kTextFile, x), kOk);
  expectTwoMaterialFixture(x);
}

TEST(XFile, BinaryFormLoadsTheSame) {
  const std::string binary = toBinary(testsupport::readFile(kTextFile));
  XMeshData fromBinary, fromText;
  ASSERT_EQ(loadXFileMemory(bytesOf(binary), "binary", fromBinary), kOk);
  expectTwoMaterialFixture(fromBinary);
  ASSERT_EQ(loadXFile(kTextFile, fromText), kOk);
  EXPECT_TRUE(std::ranges::equal(fromBinary.mesh->vertexData(), fromText.mesh->vertexData()));
  EXPECT_TRUE(std::ranges::equal(fromBinary.mesh->indices(), fromText.mesh->indices()));
}

TEST(XFile, DamagedFilesFailCleanly) {
  const std::string text = testsupport::readFile(kTextFile);
  const std::string binary = toBinary(text);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text cut in the vertices", text.substr(0, text.find("1.000000;0.000000;2.000000"))},
      {"text cut in the faces", text.substr(0, text.find("3;0,2,1"))},
      {"binary cut", binary.substr(0, binary.size() / 2)},
      {"binary header only", binary.substr(0, 16)},
      {"not an x file", "PK\3\4 some archive bytes that go on"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reports reports;
    XMeshData x;
    EXPECT_TRUE(failed(loadXFileMemory(bytesOf(c.bytes), "kaputt.x", x)));
    EXPECT_EQ(x.mesh, nullptr);
    EXPECT_TRUE(x.materials.empty());
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("kaputt.x"), std::string::npos);
  }
  // Files on which the reader itself crashes or aborts: the program goes on,
  // and the report says the file is damaged.
  for (const char* name : {"beschaedigt_segv.x", "beschaedigt_assert.x"}) {
    SCOPED_TRACE(name);
    const auto path = kTextFile.parent_path() / name;
    Reports reports;
    XMeshData x;
    EXPECT_EQ(loadXFile(path, x), kInvalidData);
    EXPECT_EQ(x.mesh, nullptr);
    EXPECT_TRUE(x.materials.empty());
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find(path.string()), std::string::npos) << reports.lines[0];
    EXPECT_NE(reports.lines[0].find("damaged file"), std::string::npos) << reports.lines[0];
  }
  // A failed load leaves what the caller held, and the next file still loads.
  XMeshData kept;
  ASSERT_EQ(loadXFile(kTextFile, kept), kOk);
  EXPECT_TRUE(failed(loadXFile(kTextFile.parent_path() / "beschaedigt_segv.x", kept)));
  expectTwoMaterialFixture(kept);
  Reports reports;
  XMeshData x;
  EXPECT_EQ(loadXFile("/no/such/file.x", x), kNotAvailable);
}

TEST(XFile, FaceNamingAMissingVertexIsLeftOutAndReported) {
  // The third face names vertex 0xFFFFFFFF: the good faces load, and the
  // one left out is reported with the file's name.
  const auto path = kTextFile.parent_path() / "index_ausserhalb.x";
  Reports reports;
  XMeshData x;
  ASSERT_EQ(loadXFile(path, x), kOk);
  ASSERT_EQ(x.mesh->attributeTable().size(), 2u);
  EXPECT_EQ(x.mesh->attributeTable()[0].faceCount, 1u);
  EXPECT_EQ(x.mesh->attributeTable()[1].faceCount, 1u);
  ASSERT_EQ(reports.lines.size(), 1u);
  EXPECT_NE(reports.lines[0].find(path.string() + ": 1 face(s) left out"), std::string::npos) << reports.lines[0];
}

TEST(XFile, CountsTheFileCannotHoldAreRefusedBeforeReading) {
  // The reader sizes its arrays from a count before reading the elements, and
  // past the file's end it reads zeros: 74 bytes claiming a billion vertices
  // took gigabytes and a minute.
  const std::string text = testsupport::readFile(kTextFile);
  const auto changed = [&text](const std::string& from, const std::string& to) {
    std::string s = text;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  const std::string faces = changed("    3;\n    3;0,1,2;,", "    400000000;\n    3;0,1,2;,");
  struct Case {
    const char* name;
    std::string bytes;
    const char* claim;
  } cases[] = {
      {"fixture", testsupport::readFile(std::filesystem::path(ROVU_FIXTURES) / "x" / "milliarde_vertices.x"),
       "1000000000 vertices (Mesh)"},
      {"vertices", changed("    6;\n    0.0", "    1000000000;\n    0.0"), "1000000000 vertices (Mesh)"},
      {"negative", changed("    6;\n    0.0", "    -1;\n    0.0"), "-1 vertices (Mesh)"},
      {"faces", faces, "400000000 faces (Mesh)"},
      {"material list", changed("      2;\n      3;\n", "      2;\n      300000000;\n"),
       "300000000 face material indices (MeshMaterialList)"},
      {"normals", changed("      1;\n      0.0", "      99999999;\n      0.0"), "99999999 normals (MeshNormals)"},
      {"texture coordinates", changed("MeshTextureCoords {\n      6;", "MeshTextureCoords {\n      50000000;"),
       "50000000 texture coordinates (MeshTextureCoords)"},
      {"binary vertices", toBinary(changed("    6;\n    0.0", "    1000000000;\n    0.0")),
       "1000000000 vertices (Mesh)"},
      {"binary faces", toBinary(faces), "400000000 faces (Mesh)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reports reports;
    XMeshData x;
    EXPECT_EQ(loadXFileMemory(bytesOf(c.bytes), "kaputt.x", x), kInvalidData);
    EXPECT_EQ(x.mesh, nullptr);
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find(std::string("kaputt.x: the file claims ") + c.claim), std::string::npos)
        << reports.lines[0];
  }
  // A binary list longer than the file is damage, found before reading too.
  std::string cut = toBinary(text);
  cut.resize(cut.size() - 40);
  Reports reports;
  XMeshData x;
  EXPECT_EQ(loadXFileMemory(bytesOf(cut), "kaputt.x", x), kInvalidData);
  ASSERT_EQ(reports.lines.size(), 1u);
  EXPECT_NE(reports.lines[0].find("runs past the end of the file"), std::string::npos) << reports.lines[0];

  // Counts are only looked for where the reader reads them: not in comments,
  // strings, template declarations or objects of other kinds.
  const std::string header = "xof 0302txt 0032\n";
  const std::string extra = header +
                            "// Mesh { 999999999; }\n# Mesh { 999999999; }\n"
                            "template Mesh {\n <3D82AB44-62DA-11CF-AB39-0020AF71E433>\n DWORD nVertices;\n"
                            " array Vector vertices[nVertices];\n DWORD nFaces;\n array MeshFace faces[nFaces];\n"
                            " [...]\n}\n" +
                            text.substr(text.find('\n') + 1);
  XMeshData good;
  ASSERT_EQ(loadXFileMemory(bytesOf(extra), "gut.x", good), kOk);
  expectTwoMaterialFixture(good);
}

TEST(XFile, TheReaderRunsUnderAMemoryLimit) {
  // Without the check of the counts, the reader itself is stopped: the
  // billion vertices cannot be allocated in its memory limit, and the parent
  // hears of it at once instead of after a minute.
  const std::string bytes = testsupport::readFile(std::filesystem::path(ROVU_FIXTURES) / "x" / "milliarde_vertices.x");
  xfile::ImportedScene scene;
  std::string error;
  const xfile::ImportStatus status = xfile::importScene(bytesOf(bytes), scene, error);
  EXPECT_TRUE(status == xfile::ImportStatus::Unreadable || status == xfile::ImportStatus::Damaged);
  EXPECT_TRUE(scene.meshes.empty());
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // (A sanitizer's allocator ends the process instead of failing the allocation.)
  EXPECT_EQ(status, xfile::ImportStatus::Unreadable);
  EXPECT_EQ(error, "the reader needed more memory than it may use for a mesh");
#endif
}

TEST(XFile, AFileThatFailedIsNotReadAgainUntilItChanges) {
  // Every signal of a kind names the same mesh file: a damaged one is read
  // (and reported with its reason) once, then refused from memory.
  testsupport::TempDir dir;
  const std::string hostile =
      testsupport::readFile(std::filesystem::path(ROVU_FIXTURES) / "gfx" / "beschaedigt_segv.x");
  const auto path = dir.write("signal.x", hostile);
  for (int mal = 0; mal < 3; ++mal) {
    SCOPED_TRACE(mal);
    Reports reports;
    XMeshData x;
    EXPECT_EQ(loadXFile(path, x), kInvalidData);
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find(path.string() + ": damaged file"), std::string::npos) << reports.lines[0];
    EXPECT_EQ(reports.lines[0].find("not read again") != std::string::npos, mal > 0) << reports.lines[0];
  }
  // Mended, it is read again.
  dir.write("signal.x", testsupport::readFile(kTextFile));
  XMeshData x;
  ASSERT_EQ(loadXFile(path, x), kOk);
  expectTwoMaterialFixture(x);
}
