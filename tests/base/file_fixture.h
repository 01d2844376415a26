// A temporary working folder for file tests: made and entered on construction, removed on destruction.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/file_names.h"
#include "base/pack_write.h"

namespace tv::test {

class TempFolder {
  public:
    TempFolder() {
        char tmpl[] = "/tmp/tvfiles-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        EXPECT_NE(made, nullptr);
        path_ = made ? made : "/tmp";
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempFolder() {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::filesystem::path previous_;
};

// Writes the bytes to the path (relative to the current folder), making its folders.
inline void write_file(const std::string& path, const std::string& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A pack image of the entries (must succeed).
inline std::string pack_image(const std::vector<PackWriteEntry>& entries) {
    std::string image, error;
    EXPECT_TRUE(pack_build_image(entries, &image, &error)) << error;
    return image;
}

// A name of the test's own, through the file layer's gate.
inline DatName dat(std::string_view name) {
    return file_dat_name(FileOrigin{"test"}, name);
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace tv::test
