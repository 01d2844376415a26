// The model store: 3dview\list.txt names the models, one a line, and groups them into sequences.
//   cube.3d,is,2000       a new sequence begins with this model, shown for 2000 ms
//   twist.3d,if,1500      the model joins the current sequence
//   torus.3d,is,0,once    a sequence played once (duration 0 or none: 1000 ms)
//   grid.3d               a plain model
// Every line but a comment (";") takes a model slot, also when its file does not load.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fields.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/line_reader.h"
#include "base/log.h"
#include "base/mem.h"
#include "modules/generative/vq_3d/vq3d_parts.h"

namespace tv {

namespace {

constexpr int32_t LIST_LINE_CAPACITY = 512;
constexpr int64_t MB = int64_t{1} << 20;

// The memory the loaded models' copies take, counted against VQ3D_MODEL_BUDGET.
int64_t MODEL_BYTES = 0;

void scene_named_empty(Scene3D* scene, const std::string& name) {
    scene->object_count = 0;
    scene->objects = nullptr;
    const size_t n = std::min(name.size(), SYS3D_NAME_CAPACITY - 1);
    std::memcpy(scene->name, name.data(), n);
    scene->name[n] = 0;
}

// The file into the model's twelve scenes (three sets times four channels); read once, parsed for each.
// A model whose copies would take the store past its memory budget is refused before any is made.
void model_load(int32_t model, const DatName& file) {
    const std::string& path = file.str();
    uint8_t* data = nullptr;
    const int32_t length = file_read_all(file, &data);
    bool load = length >= 0 && data;
    const int64_t copies =
        load ? sys3d_scene_bytes(data, static_cast<size_t>(length)) * VQ3D_SETS * VQ3D_CHANNELS : 0;
    if (copies > 0 && MODEL_BYTES + copies > VQ3D_MODEL_BUDGET) {
        log("ERROR (vq-3d) >> %s refused: its %d copies would take %lld MB, past the %lld MB the models may "
            "take (%lld MB in use)",
            path.c_str(), VQ3D_SETS * VQ3D_CHANNELS, static_cast<long long>((copies + MB - 1) / MB),
            static_cast<long long>(VQ3D_MODEL_BUDGET / MB), static_cast<long long>(MODEL_BYTES / MB));
        load = false;
    }
    bool loaded = false;
    for (auto& set : VQ3D_MODEL_SETS)
        for (auto& channel : set) {
            Scene3D* scene = &channel[model];
            if (!load)
                scene_named_empty(scene, path);
            else
                loaded = sys3d_scene_parse(data, static_cast<size_t>(length), path.c_str(), scene) == 0;
        }
    if (loaded) MODEL_BYTES += copies;
    std::free(data);
}

int32_t duration_of(const std::string& field) {
    const int32_t d = util_atoi(field);
    return d == 0 ? 1000 : d;
}

void sequence_begin(int32_t model, const std::string& duration, const std::string& once) {
    Vq3dSequence& s = VQ3D_SEQUENCES[++VQ3D_SEQUENCE_LAST];
    s.start.store(-1);
    s.count = 1;
    std::memset(s.duration, 0, sizeof s.duration);
    std::memset(s.model, 0, sizeof s.model);
    s.duration[0] = duration_of(duration);
    s.model[0] = model;
    s.loop = once == "once" ? 0 : 1;
    VQ3D_MODEL_SEQ[model] = VQ3D_SEQUENCE_LAST;
}

void line_read(const char* line, const DatName& file) {
    const int32_t model = VQ3D_MODEL_COUNT;
    const std::string word = field_second(line);
    model_load(model, file);
    if (word.empty()) {
        VQ3D_MODEL_SEQ[model] = -1;
    } else if (word == "is" && VQ3D_SEQUENCE_LAST < VQ3D_SEQUENCES_MAX - 1) {
        sequence_begin(model, field_third(line), field_fourth(line));
    } else if (word == "if" && VQ3D_SEQUENCE_LAST < 0) {
        VQ3D_MODEL_SEQ[model] = -1; // no sequence to join: a plain model
    } else if (word == "if" && VQ3D_SEQUENCES[VQ3D_SEQUENCE_LAST].count < VQ3D_SEQUENCE_ENTRIES) {
        Vq3dSequence& s = VQ3D_SEQUENCES[VQ3D_SEQUENCE_LAST];
        s.duration[s.count] = duration_of(field_third(line));
        s.model[s.count] = model;
        ++s.count;
        VQ3D_MODEL_SEQ[model] = VQ3D_SEQUENCE_LAST;
    }
    // Any other word, or a sequence word past the limits: the model keeps its entry 0.
    ++VQ3D_MODEL_COUNT;
}

} // namespace

void vq3d_models_read() {
    const DatName list = file_dat_name(FileOrigin{"vq-3d"}, "3dview\\list.txt");
    TextReader reader;
    if (!text_reader_open(&reader, list, TEXT_LIST, 0) || !reader.block) {
        text_reader_close(&reader);
        return;
    }
    reader.comments = ";"; // a line beginning with '#' names a model
    char line[LIST_LINE_CAPACITY];
    while (VQ3D_MODEL_COUNT < VQ3D_MODELS_MAX && text_reader_line(&reader, line, sizeof line)) {
        if (line[0] == ';') continue;
        const DatName file = file_dat_name(text_reader_origin(&reader), "3dview\\", field_first(line));
        if (file.ok()) line_read(line, file);
    }
    text_reader_close(&reader);
    log(". vq-3d: %d models, %d sequences", VQ3D_MODEL_COUNT, VQ3D_SEQUENCE_LAST + 1);
}

void vq3d_models_free() {
    for (auto& set : VQ3D_MODEL_SETS)
        for (auto& channel : set)
            for (Scene3D& scene : channel) sys3d_scene_release(&scene);
    for (Vq3dSpriteList& list : VQ3D_SPRITE_LIST) {
        std::free(list.sprites);
        std::free(list.hash_slot);
        std::free(list.hash_stamp);
        list = Vq3dSpriteList{};
    }
    VQ3D_MODEL_COUNT = 0;
    MODEL_BYTES = 0;
    VQ3D_SEQUENCE_LAST = -1;
    for (int32_t& s : VQ3D_MODEL_SEQ) s = 0;
    for (Vq3dSequence& s : VQ3D_SEQUENCES) {
        s.start.store(-1);
        s.count = 0;
    }
}

} // namespace tv
