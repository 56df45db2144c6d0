/*
 * Writes frame hashes out as text and compares them. The trace prints all 64 bits of each part,
 * while a recording keeps shortened values, packed into one JSON line per block of frames. On
 * replay, At finds a frame's recorded values, Compare lists the parts that differ and
 * DivergenceText words the result.
 */
#include "app/FrameHashes.hpp"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace app {

HashTrace::HashTrace(const std::string& path, const std::string& build) : path_(path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error_ = "cannot write the hash trace " + path + ": " + std::strerror(errno);
        return;
    }
    std::fprintf(file_, "# %s: frame physics tweens objects record\n", build.c_str());
}

HashTrace::~HashTrace() {
    if (file_) std::fclose(file_);
}

void HashTrace::Write(std::int64_t frame, const PartHashes& parts) {
    // After a failed open or write this does nothing, so the first error message is kept.
    if (!ok()) return;
    const std::string line =
        fmt::format("{} {:016x} {:016x} {:016x} {:016x}\n", frame, parts[0], parts[1], parts[2], parts[3]);
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0)
        error_ = "writing the hash trace " + path_ + " failed: " + std::strerror(errno);
}

FrameBits BitsOf(const PartHashes& parts) {
    FrameBits bits{};
    for (std::size_t i = 0; i < parts.size(); ++i) bits[i] = static_cast<std::uint32_t>(parts[i]);
    return bits;
}

const FrameBits* FrameHashes::At(std::int64_t frame) const {
    // With first = 1 and 60 frames held, frames 1 to 60 map to indexes 0 to 59, and 61 gives null.
    if (frame < first || frame - first >= static_cast<std::int64_t>(frames.size())) return nullptr;
    return &frames[static_cast<std::size_t>(frame - first)];
}

std::string HashLine(std::int64_t first, const std::vector<FrameBits>& frames) {
    nlohmann::json j{{"hashes", first}};
    for (std::size_t part = 0; part < kPartNames.size(); ++part) {
        std::string hex;
        hex.reserve(frames.size() * 8);
        // Fixed width with leading zeros puts frame i of the block at character 8 * i.
        for (const FrameBits& f : frames) hex += fmt::format("{:08x}", f[part]);
        j[std::string(kPartNames[part])] = hex;
    }
    return j.dump();
}

std::optional<Divergence> Compare(std::int64_t frame, const FrameBits& then, const FrameBits& now) {
    Divergence d{frame};
    // The index is cast to a Part, so the enum's values must follow the array order.
    for (std::size_t i = 0; i < then.size(); ++i)
        if (then[i] != now[i]) d.parts.push_back(static_cast<Part>(i));
    if (d.parts.empty()) return std::nullopt;
    return d;
}

std::string DivergenceText(const Divergence& d) {
    std::string parts;
    // Parts A, B and C come out as "A (and B, C)"; a lone part gets no brackets.
    for (std::size_t i = 0; i < d.parts.size(); ++i) {
        if (i == 1) parts += " (and ";
        if (i > 1) parts += ", ";
        parts += kPartNames[static_cast<std::size_t>(d.parts[i])];
    }
    if (d.parts.size() > 1) parts += ")";
    return fmt::format("frame {}, in {}", d.frame, parts);
}

}  // namespace app
