/*
 * Turns one shape's primitive into Shift_JIS XML text. Both public methods collect the text
 * through WritePrimitiveText and differ in where it goes: WritePrimitive adds the XML declaration
 * and replaces a file, while WritePrimitiveFp writes the bare element into an open stream. Below
 * that, each polygon set nests its material, vertices and triangles one tab deeper than itself.
 * The names are raw Shift_JIS bytes, so the text must reach the file without any character
 * conversion.
 */
#include "lib3d/io/o3du_write_xml.h"

#include "lib3d/io/text_out.h"
#include "platform/atomic_file.h"

using o3du_io::append_format;

namespace {

// Element, attribute and value names in Shift_JIS.
constexpr char kDimension[] = "\x8E\x9F\x8C\xB3";                      // 次元
constexpr char kLineWidth[] = "\x90\xFC\x82\xCC\x91\xBE\x82\xB3";      // 線の太さ
// A literal is split where the next character is also a hex digit: in "\x83C" the C would be read
// as part of the escape. Keep the splits when editing these names.
constexpr char kMaterialType[] = "\x8D\xDE\x8E\xBF\x83^\x83""C\x83v";  // 材質タイプ
constexpr char kTextureNo[] = "\x83""e\x83N\x83X\x83`\x83\x83No";      // テクスチャNo
constexpr char kMaterial[] = "\x8D\xDE\x8E\xBF";                       // 材質
constexpr char kPower[] = "\x8B\xAD\x82\xB3";                          // 強さ
constexpr char kDiffuse[] = "\x8Ag\x8EU\x8C\xF5";                      // 拡散光
constexpr char kAmbient[] = "\x8A\xC2\x8B\xAB\x8C\xF5";                // 環境光
constexpr char kSpecular[] = "\x8B\xBE\x96\xCA\x94\xBD\x8E\xCB\x8C\xF5";  // 鏡面反射光
constexpr char kEmissive[] = "\x95\xFA\x8E\xCB\x8C\xF5";               // 放射光
constexpr char kVertex[] = "\x92\xB8\x93_";                            // 頂点
constexpr char kPosition[] = "\x8D\xC0\x95W";                          // 座標
constexpr char kNormal[] = "\x96@\x90\xFC";                            // 法線
constexpr char kColor[] = "\x90""F";                                   // 色
constexpr char kTexture[] = "\x83""e\x83N\x83X\x83`\x83\x83";          // テクスチャ
constexpr char kTriangle[] = "\x8EO\x8Ap\x8C`";                        // 三角形
constexpr char kIndex[] = "\x83""C\x83\x93\x83""f\x83""b\x83N\x83X";   // インデックス

// The position in the table is the m_type value, so the entries cannot be reordered or dropped
// without mislabelling sets.
constexpr const char* kTypeNames[] = {
    "\x93_",                                          // 点
    "\x90\xFC\x95\xAA",                               // 線分
    "\x98""A\x91\xB1\x90\xFC\x95\xAA",                // 連続線分
    "\x95\xA1\x90\x94\x82\xCC\x8EO\x8Ap\x8C`",        // 複数の三角形
    "\x8EO\x8Ap\x8C`\x94\xE7\x82\xDE\x82\xAB",        // 三角形皮むき
    "\x8EO\x8Ap\x8C`\x82\xA4\x82\xBF\x82\xED",        // 三角形うちわ
    "\x92\xB8\x93_\x83""C\x83\x93\x83""f\x83""b\x83N\x83X",  // 頂点インデックス
};
// Indexed by m_materialMode in the same way.
constexpr const char* kModeNames[] = {
    "\x92P\x90""F",                             // 単色
    "\x92\xB8\x93_\x90""F\x8Ew\x92\xE8",        // 頂点色指定
    "\x83""e\x83N\x83X\x83`\x83\x83",           // テクスチャ
    "\x83X\x83t\x83""B\x83""A\x83}\x83""b\x83v",  // スフィアマップ
};

// A type or mode the table lacks is written as its number.
template <std::size_t N>
std::string name_of(const char* const (&names)[N], int value) {
  // The sign is tested before the cast, which would turn -1 into a huge index. With the seven type
  // names, 6 gives the last name, 7 gives "7" and -1 gives "-1".
  if (value >= 0 && static_cast<std::size_t>(value) < N) return names[value];
  return std::to_string(value);
}

void indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth > 0 ? depth : 0), '\t'); }

}  // namespace

CO3duWriteXML::~CO3duWriteXML() = default;

int CO3duWriteXML::WritePrimitive(const char* path, CO3duModelar* model, _OfuPosition* position) {
  if (model == nullptr || path == nullptr) return 0;
  // The declared encoding has to match the bytes of the name constants, or a parser will misread
  // the element names.
  std::string out = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n";
  WritePrimitiveText(out, model, position, 0);
  return platform::write_file_atomic(path, out) ? 1 : 0;
}

int CO3duWriteXML::WritePrimitiveFp(std::FILE* file, CO3duModelar* model, _OfuPosition* position, int depth) {
  if (file == nullptr || model == nullptr) return 0;
  // No declaration is added, so the element can sit inside a larger document; the caller provides
  // the Shift_JIS declaration and any enclosing element. The stream is left open.
  std::string out;
  WritePrimitiveText(out, model, position, depth);
  return std::fwrite(out.data(), 1, out.size(), file) == out.size() ? 1 : 0;
}

int CO3duWriteXML::WritePrimitiveText(std::string& out, CO3duModelar* model, _OfuPosition* position, int depth) {
  CO3duPrimitive primitive;
  model->GetPrimitive(position, primitive, O3DU_PART_ALL);
  indent(out, depth);
  append_format(out, "<primitive drawmode=\"%d\" Matrix=\"", primitive.m_drawMode);
  // Sixteen values in storage order, with a comma before each one but the first.
  for (int i = 0; i < 16; ++i) append_format(out, i == 0 ? "%f" : ",%f", primitive.m_matrix.m[i]);
  // Only an m_2D of exactly 1 counts as 2D; any other value is written as 3D.
  append_format(out, "\" %s=\"%s\">\n", kDimension, primitive.m_2D == 1 ? "2D" : "3D");
  for (int i = 0; i < primitive.m_polygonList.GetSize(); ++i)
    WriteTrianglePolygons(out, primitive.m_polygonList[i], depth + 1);
  indent(out, depth);
  out += "</primitive>\n";
  return 1;
}

int CO3duWriteXML::WriteTrianglePolygons(std::string& out, const CO3duTrianglePolys& polys, int depth) {
  indent(out, depth);
  // The strings from name_of are temporaries that live until this call ends, so their c_str
  // pointers must not be kept beyond it. The line width is cut to a whole number.
  append_format(out, "<TrianglePolys Type=\"%s\" %s=\"%d\" %s=\"%s\" %s=\"%d\">\n",
                name_of(kTypeNames, polys.m_type).c_str(), kLineWidth, static_cast<int>(polys.m_lineWidth),
                kMaterialType, name_of(kModeNames, polys.m_materialMode).c_str(), kTextureNo, polys.m_textureNo);
  // Vertices carry no number of their own; a triangle's indices count them in the order written
  // here, so that order must be kept.
  WriteMaterial(out, polys.m_material, depth + 1);
  for (int i = 0; i < polys.m_vertexList.GetSize(); ++i) WriteVertex(out, polys.m_vertexList[i], depth + 1);
  for (int i = 0; i < polys.m_indexList.GetSize(); ++i) WriteIndex(out, polys.m_indexList[i].index, depth + 1);
  indent(out, depth);
  out += "</TrianglePolys>\n";
  return 1;
}

int CO3duWriteXML::WriteMaterial(std::string& out, const _OfuMaterial& material, int depth) {
  indent(out, depth);
  // The tag stays open while the four colours are added as attributes, and is closed only after
  // them.
  append_format(out, "<%s %s=\"%g\"", kMaterial, kPower, material.power);
  WriteColorValude(out, material.diffuse, kDiffuse);
  WriteColorValude(out, material.ambient, kAmbient);
  WriteColorValude(out, material.specular, kSpecular);
  WriteColorValude(out, material.emissive, kEmissive);
  out += "/>\n";
  return 1;
}

// Starts with a space so that it can follow another attribute in an open tag. %g keeps six
// significant digits: 0.12345678 becomes 0.123457.
int CO3duWriteXML::WriteColorValude(std::string& out, const OfuColorValue& c, const char* name) {
  append_format(out, " %s=\"%g,%g,%g,%g\"", name, c.r, c.g, c.b, c.a);
  return 1;
}

int CO3duWriteXML::WriteVertex(std::string& out, const _R3idVertex& v, int depth) {
  indent(out, depth);
  append_format(out, "<%s %s=\"%g,%g,%g\" %s=\"%g,%g,%g\"", kVertex, kPosition, v.position.x, v.position.y,
                v.position.z, kNormal, v.normal.x, v.normal.y, v.normal.z);
  // The colour goes between the normal and the texture attributes, so the tag is still open at
  // this point.
  WriteColorValude(out, v.color, kColor);
  append_format(out, " %s=\"%g,%g\"/>\n", kTexture, v.texture.x, v.texture.y);
  return 1;
}

int CO3duWriteXML::WriteIndex(std::string& out, const std::uint32_t index[3], int depth) {
  indent(out, depth);
  append_format(out, "<%s %s=\"%u,%u,%u\"/>\n", kTriangle, kIndex, index[0], index[1], index[2]);
  return 1;
}
