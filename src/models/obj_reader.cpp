// Reads an OBJ file and the MTL libraries it names into an ObjModel in two
// passes over the text, held in memory or mapped from the file: the first
// counts and creates the groups, the second fills arrays that were allocated
// once at their final sizes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "models/obj_model.h"
#include "models/obj_scan.h"
#include "platform/heap.h"
#include "platform/mapped_file.h"
#include "platform/regular_file.h"

namespace {

struct ReadContext {
    ObjModel* model;
    MdlFileLoader loadFile;
    MdlReadFailure* failure;
    std::unordered_map<std::string, ObjGroup*> groupsByName;
    std::unordered_map<std::string, int32_t> materialsByName;  // first index per name
    const MappedFile* mapped = nullptr;  // the text's file, when it is mapped
    size_t released = 0;                 // where the pass last gave pages back
};

// A pass over a mapped file gives back the pages it has read every few
// megabytes, so the text adds little to the memory the model itself takes.
constexpr size_t releaseStep = size_t(4) << 20;

void releaseRead(ReadContext& ctx, const ScanStream& s) {
    if (!ctx.mapped) return;
    size_t offset = size_t(s.pos - ctx.mapped->data);
    if (offset - ctx.released < releaseStep && s.pos != s.end) return;
    releaseMappedPages(*ctx.mapped, ctx.released, offset);
    ctx.released = offset;
}

bool fail(ReadContext& ctx, const std::string& message, bool onStandardError, bool endsProgram) {
    if (ctx.failure) *ctx.failure = MdlReadFailure{message, onStandardError, endsProgram};
    return false;
}

std::string quoted(const char* format, const std::string& text) {
    size_t size = std::strlen(format) + text.size() + 1;
    std::string message(size, '\0');
    message.resize(size_t(std::snprintf(&message[0], size, format, text.c_str())));
    return message;
}

// The text up to its first NUL, as the C string functions see it.
std::string_view cString(std::string_view text) {
    size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// The first word of a line read with fgets, as sscanf("%s") finds it; empty when
// the line has none.
std::string firstWord(std::string_view line) {
    line = cString(line);
    ScanStream s = scanOpen(line);
    std::string_view word;
    scanWord(s, &word);
    return std::string(word);
}

// A group statement's name: the rest of the line without its last character
// (normally the line break), blanks after the keyword kept.
std::string groupName(ScanStream& s) {
    std::string_view rest = cString(scanLineRest(s));
    if (!rest.empty()) rest.remove_suffix(1);
    return std::string(rest);
}

ObjGroup* findOrAddGroup(ReadContext& ctx, const std::string& name) {
    auto found = ctx.groupsByName.find(name);
    if (found != ctx.groupsByName.end()) return found->second;
    ObjGroup* group = new ObjGroup;
    group->name = name;
    group->next = ctx.model->groups;
    ctx.model->groups = group;
    ++ctx.model->groupCount;
    ctx.groupsByName.emplace(name, group);
    return group;
}

// Reads up to `count` reals as "%f %f %f" does: stops at the first failed match.
void readReals(ScanStream& s, int count, float* values) {
    for (int i = 0; i < count; ++i)
        if (!scanReal(s, values ? values + i : nullptr)) return;
}

enum class VertexKind { position, normal, texcoord, unknown };

VertexKind vertexKind(std::string_view keyword) {
    if (keyword.size() == 1 || keyword[1] == '\0') return VertexKind::position;
    if (keyword[1] == 'n') return VertexKind::normal;
    if (keyword[1] == 't') return VertexKind::texcoord;
    return VertexKind::unknown;
}

// ---- materials ----

// One pass over a material library: counts the materials when `materials` is
// null, fills them otherwise. Both passes read the same statements the same way,
// so the filling pass never finds more materials than were counted.
uint32_t readMaterialStatements(ScanStream s, std::vector<ObjMaterial>* materials) {
    uint32_t current = 0, count = 1;
    std::string_view word;
    while (scanWord(s, &word)) {
        ObjMaterial* m = materials ? &(*materials)[current] : nullptr;
        char second = word.size() > 1 ? word[1] : '\0';
        if (word[0] == 'n') {
            std::string_view rest = scanLineRest(s);
            ++count;
            if (materials && current + 1 < materials->size()) {
                ++current;
                (*materials)[current].name = firstWord(rest);
            }
        } else if (word[0] == 'N') {
            readReals(s, 1, m ? &m->shininess : nullptr);
            if (m) {
                m->shininess = float(m->shininess / 1000.0);
                m->shininess = float(m->shininess * 128.0);
            }
        } else if (word[0] == 'K' && second == 'd') {
            readReals(s, 3, m ? m->diffuse : nullptr);
        } else if (word[0] == 'K' && second == 'a') {
            readReals(s, 3, m ? m->ambient : nullptr);
        } else if (word[0] == 'K' && second == 's') {
            readReals(s, 3, m ? m->specular : nullptr);
        } else {
            scanLineRest(s);
        }
    }
    return count;
}

// The library file sits beside the model: the model path up to its last '/'.
std::string libraryFileName(const std::string& modelPath, const std::string& libraryName) {
    size_t slash = modelPath.rfind('/');
    return (slash == std::string::npos ? std::string() : modelPath.substr(0, slash + 1)) + libraryName;
}

bool mdlReadMTL(ReadContext& ctx, const std::string& libraryName) {
    std::string fileName = libraryFileName(ctx.model->path, libraryName);
    std::string text;
    if (!ctx.loadFile(fileName, &text))
        return fail(ctx, quoted("mdlReadMTL() failed: can't open material file \"%s\".\n", fileName),
                    true, true);
    if (text.size() > mdlMaxFileSize)
        return fail(ctx, quoted("mdlReadMTL() failed: material file \"%s\" is too large.\n", fileName),
                    false, false);
    std::vector<ObjMaterial> materials(readMaterialStatements(scanOpen(text), nullptr));
    materials[0].name = "default";
    readMaterialStatements(scanOpen(text), &materials);
    ctx.materialsByName.clear();
    for (size_t i = 0; i < materials.size(); ++i)
        ctx.materialsByName.emplace(materials[i].name, int32_t(i));
    ctx.model->materials = std::move(materials);
    ctx.model->materialCount = uint32_t(ctx.model->materials.size());
    return true;
}

// The first pass created every group the second pass names; "default" stands in
// should a name ever be missing.
ObjGroup* knownGroup(const ReadContext& ctx, const std::string& name) {
    auto found = ctx.groupsByName.find(name);
    return found != ctx.groupsByName.end() ? found->second : ctx.groupsByName.find("default")->second;
}

int32_t findMaterialIndexed(const ReadContext& ctx, const std::string& name) {
    auto found = ctx.materialsByName.find(name);
    if (found != ctx.materialsByName.end()) return found->second;
    return mdlFindMaterial(ctx.model, name);  // prints the message
}

// ---- faces ----

struct Corner {
    int32_t v = 0, t = 0, n = 0;
};

enum class FaceFormat { vertex, vertexTexture, vertexTextureNormal, vertexNormal };

// Reads one vertex of a face in its format; returns the numbers read. Values
// not read keep what the previous vertex left in them.
int readCorner(ScanStream& s, FaceFormat format, Corner* c) {
    if (!scanInt(s, &c->v)) return 0;
    switch (format) {
    case FaceFormat::vertex:
        return 1;
    case FaceFormat::vertexNormal:
        if (!scanChar(s, '/') || !scanChar(s, '/') || !scanInt(s, &c->n)) return 1;
        return 2;
    case FaceFormat::vertexTexture:
        if (!scanChar(s, '/') || !scanInt(s, &c->t)) return 1;
        return 2;
    case FaceFormat::vertexTextureNormal:
        if (!scanChar(s, '/') || !scanInt(s, &c->t)) return 1;
        if (!scanChar(s, '/') || !scanInt(s, &c->n)) return 2;
        return 3;
    }
    return 0;
}

// The first vertex word decides the face's format; its numbers are the first corner.
FaceFormat firstCorner(std::string_view word, Corner* c) {
    word = cString(word);
    ScanStream s = scanOpen(word);
    if (word.find("//") != std::string_view::npos) {
        readCorner(s, FaceFormat::vertexNormal, c);
        return FaceFormat::vertexNormal;
    }
    if (readCorner(s, FaceFormat::vertexTextureNormal, c) == 3) return FaceFormat::vertexTextureNormal;
    s = scanOpen(word);
    if (readCorner(s, FaceFormat::vertexTexture, c) == 2) return FaceFormat::vertexTexture;
    s = scanOpen(word);
    readCorner(s, FaceFormat::vertex, c);
    return FaceFormat::vertex;
}

// Reads a face and hands each triangle of its fan to `emit`: the first three
// vertices, then (first, previous, new) for every further vertex that yields a
// number. The word that ends the face stays unread.
template <class Emit>
void readFace(ScanStream& s, FaceFormat* format, Emit&& emit) {
    Corner c, first, previous;
    std::string_view word;
    scanWord(s, &word);
    *format = firstCorner(word, &c);
    first = c;
    readCorner(s, *format, &c);
    previous = c;
    readCorner(s, *format, &c);
    emit(first, previous, c);
    previous = c;
    while (readCorner(s, *format, &c) > 0) {
        emit(first, previous, c);
        previous = c;
    }
}

// ---- passes ----

bool failTooLarge(ReadContext& ctx) {
    return fail(ctx, quoted("mdlReadOBJ() failed: data file \"%s\" is too large.\n", ctx.model->path), false,
                false);
}

// Both passes read vertex statements' numbers the same way, so that they see
// the same statements and the counts of the first bound what the second fills.
bool mdlFirstPass(ReadContext& ctx, ScanStream s) {
    ObjModel* model = ctx.model;
    ObjGroup* group = findOrAddGroup(ctx, "default");
    uint32_t counts[3] = {0, 0, 0};
    std::string_view word;
    while (scanWord(s, &word)) {
        switch (word[0]) {
        case 'v': {
            VertexKind kind = vertexKind(word);
            if (kind == VertexKind::unknown)
                return fail(ctx, quoted("mdlFirstPass(): Unknown token \"%s\".\n",
                                        std::string(cString(word))), false, true);
            readReals(s, kind == VertexKind::texcoord ? 2 : 3, nullptr);
            ++counts[int(kind)];
            break;
        }
        case 'f': {
            FaceFormat format;
            readFace(s, &format, [&](Corner, Corner, Corner) {
                ++model->triangleCount;
                ++group->triangleCount;
            });
            if (model->triangleCount > mdlMaxTriangles) return failTooLarge(ctx);
            break;
        }
        case 'g':
            group = findOrAddGroup(ctx, groupName(s));
            break;
        case 'm': {
            model->materialLibraryName = firstWord(scanLineRest(s));
            if (!mdlReadMTL(ctx, model->materialLibraryName)) return false;
            break;
        }
        default:
            scanLineRest(s);
        }
        releaseRead(ctx, s);
    }
    model->vertexCount = counts[int(VertexKind::position)];
    model->normalCount = counts[int(VertexKind::normal)];
    model->texcoordCount = counts[int(VertexKind::texcoord)];
    for (ObjGroup* g = model->groups; g; g = g->next) {
        assignOnLargePages(g->triangleIndices, g->triangleCount, 0);
        g->triangleCount = 0;
    }
    return true;
}

// A file index as stored. Relative ones (below 0) count back from the entries
// read so far; the others may name any entry of the file, read yet or not, as
// the arrays are complete before anything uses them. Returns 0 (never a valid
// entry) when the index addresses none.
int32_t resolveIndex(int32_t index, uint32_t readSoFar, uint32_t total) {
    if (index < 0) {
        int64_t resolved = int64_t(index) + readSoFar + 1;
        return resolved >= 1 ? int32_t(resolved) : 0;
    }
    return uint32_t(index) <= total ? index : 0;
}

struct FillState {
    uint32_t read[3] = {0, 0, 0};  // vertices, normals, texcoords read so far
    uint32_t nextTriangle = 0;
    int32_t material = 0;
    ObjGroup* group = nullptr;
};

// Builds a face's triangles into the current group. A face with a vertex index
// that addresses no vertex is dropped with a warning; a bad normal or texture
// index only becomes 0 ("not given"), since normals are made anew before
// drawing and texture coordinates serve only where a corner names one.
void fillFace(ReadContext& ctx, ScanStream& s, FillState& st) {
    ObjModel* model = ctx.model;
    ObjGroup* group = st.group;
    uint32_t firstTriangle = st.nextTriangle, groupStart = group->triangleCount;
    bool valid = true;
    FaceFormat format;
    auto corner = [&](const Corner& c, ObjTriangle& t, int k) {
        t.vertexIndices[k] = resolveIndex(c.v, st.read[0], model->vertexCount);
        valid = valid && t.vertexIndices[k] != 0;
        if (format == FaceFormat::vertexNormal || format == FaceFormat::vertexTextureNormal)
            t.normalIndices[k] = resolveIndex(c.n, st.read[1], model->normalCount);
        if (format == FaceFormat::vertexTexture || format == FaceFormat::vertexTextureNormal)
            t.texcoordIndices[k] = resolveIndex(c.t, st.read[2], model->texcoordCount);
    };
    readFace(s, &format, [&](const Corner& a, const Corner& b, const Corner& c) {
        if (st.nextTriangle >= model->triangles.size() ||
            group->triangleCount >= group->triangleIndices.size()) {
            valid = false;  // cannot happen: the first pass counted this face
            return;
        }
        ObjTriangle& t = model->triangles[st.nextTriangle];
        t = ObjTriangle();
        corner(a, t, 0);
        corner(b, t, 1);
        corner(c, t, 2);
        group->triangleIndices[group->triangleCount++] = int32_t(st.nextTriangle++);
    });
    if (valid) return;
    st.nextTriangle = firstTriangle;
    group->triangleCount = groupStart;
    std::printf("mdlFillPass(): dropped a face with a vertex index out of range in \"%s\".\n",
                model->path.c_str());
}

float* nextEntry(std::vector<float>& array, uint32_t& read, uint32_t count, int width) {
    if (read >= count) return nullptr;  // cannot happen: the first pass counted it
    ++read;
    return &array[size_t(read) * size_t(width)];
}

void mdlFillPass(ReadContext& ctx, ScanStream s) {
    ObjModel* model = ctx.model;
    ctx.released = 0;
    FillState st;
    st.group = knownGroup(ctx, "default");
    std::string_view word;
    while (scanWord(s, &word)) {
        switch (word[0]) {
        case 'v': {
            VertexKind kind = vertexKind(word);
            if (kind == VertexKind::position)
                readReals(s, 3, nextEntry(model->vertices, st.read[0], model->vertexCount, 3));
            else if (kind == VertexKind::normal)
                readReals(s, 3, nextEntry(model->normals, st.read[1], model->normalCount, 3));
            else if (kind == VertexKind::texcoord)
                readReals(s, 2, nextEntry(model->texcoords, st.read[2], model->texcoordCount, 2));
            else
                scanLineRest(s);
            break;
        }
        case 'f':
            fillFace(ctx, s, st);
            break;
        case 'g':
            st.group = knownGroup(ctx, groupName(s));
            st.group->materialIndex = st.material;
            break;
        case 'u':
            st.material = findMaterialIndexed(ctx, firstWord(scanLineRest(s)));
            st.group->materialIndex = st.material;
            break;
        default:
            scanLineRest(s);
        }
        releaseRead(ctx, s);
    }
    // Dropped faces leave room unused at the ends of the arrays.
    model->triangleCount = st.nextTriangle;
    model->triangles.resize(st.nextTriangle);
    for (ObjGroup* g = model->groups; g; g = g->next) g->triangleIndices.resize(g->triangleCount);
}

}  // namespace

ObjModel::~ObjModel() {
    while (groups) {
        ObjGroup* next = groups->next;
        delete groups;
        groups = next;
    }
}

namespace {

// Both passes over `data`; `mapped`, when given, is the file `data` maps.
std::unique_ptr<ObjModel> parseText(const char* path, const char* data, size_t size, MdlFileLoader loadFile,
                                    MdlReadFailure* failure, const MappedFile* mapped) {
    auto model = std::make_unique<ObjModel>();
    model->path = path;
    ReadContext ctx{model.get(), loadFile, failure, {}, {}, mapped};
    if (size > mdlMaxFileSize) {
        failTooLarge(ctx);
        return nullptr;
    }
    ScanStream text = scanOpen(std::string_view(data, size));
    if (!mdlFirstPass(ctx, text)) return nullptr;
    assignOnLargePages(model->vertices, 3 * (size_t(model->vertexCount) + 1), 0.0f);
    if (model->normalCount > 0) assignOnLargePages(model->normals, 3 * (size_t(model->normalCount) + 1), 0.0f);
    if (model->texcoordCount > 0)
        assignOnLargePages(model->texcoords, 2 * (size_t(model->texcoordCount) + 1), 0.0f);
    assignOnLargePages(model->triangles, model->triangleCount, ObjTriangle());
    mdlFillPass(ctx, text);
    return model;
}

}  // namespace

std::unique_ptr<ObjModel> mdlParseOBJ(const char* path, const char* data, size_t size,
                                      MdlFileLoader loadFile, MdlReadFailure* failure) {
    return parseText(path, data, size, loadFile, failure, nullptr);
}

bool mdlLoadFile(const std::string& fileName, std::string* contents) {
    size_t size;
    int fd = openRegularFile(fileName.c_str(), &size);
    if (fd < 0) return false;
    // One byte beyond the size seen, so the end shows without growing the
    // buffer; a file that grows meanwhile is read on in blocks up to the cap.
    const size_t cap = mdlMaxFileSize + 1;
    size_t room = size < cap ? size + 1 : cap;
    assignOnLargePages(*contents, room, '\0');
    size_t got = 0;
    for (;;) {
        if (got == contents->size()) {
            if (got >= cap) break;
            contents->resize(got + 65536 < cap ? got + 65536 : cap);
        }
        ssize_t n = read(fd, &(*contents)[got], contents->size() - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    contents->resize(got);
    close(fd);
    return true;
}

// The model file is mapped, not copied: one byte beyond the cap is enough to
// tell that it is too large.
std::unique_ptr<ObjModel> mdlReadOBJChecked(const char* path, MdlReadFailure* failure) {
    MappedFile file;
    if (!mapRegularFile(path, mdlMaxFileSize + 1, &file)) {
        if (failure)
            *failure = MdlReadFailure{
                quoted("mdlReadOBJ() failed: can't open data file \"%s\".\n", path), true, true};
        return nullptr;
    }
    std::unique_ptr<ObjModel> model = parseText(path, file.data, file.size, mdlLoadFile, failure, &file);
    if (!mappedFileWasCut(file)) return model;
    if (failure)
        *failure = MdlReadFailure{
            quoted("mdlReadOBJ() failed: data file \"%s\" was cut short while it was read.\n", path), true, true};
    return nullptr;
}

std::unique_ptr<ObjModel> mdlReadOBJ(const char* path) {
    MdlReadFailure failure;
    std::unique_ptr<ObjModel> model = mdlReadOBJChecked(path, &failure);
    if (model) return model;
    std::fputs(failure.message.c_str(), failure.onStandardError ? stderr : stdout);
    if (failure.endsProgram) std::exit(1);
    return nullptr;
}

int32_t mdlFindMaterial(const ObjModel* model, const std::string& name) {
    for (size_t i = 0; i < model->materials.size(); ++i)
        if (model->materials[i].name == name) return int32_t(i);
    std::printf("mdlFindMaterial():  can't find material \"%s\".\n", name.c_str());
    return 0;
}

ObjGroup* mdlGroupByName(const ObjModel* model, const std::string& name) {
    for (ObjGroup* g = model->groups; g; g = g->next)
        if (g->name == name) return g;
    return nullptr;
}
