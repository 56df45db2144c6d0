// libFuzzer target for the save file reader: any bytes are decoded or refused without a crash, a leak
// or undefined behaviour, the direct reader answers as the general one does, and a record that decodes
// writes back to a stream that decodes to the same record and writes the same bytes again.
// With RL_SAVE_SEEDS_OUT=DIR set, the binary writes its seed files into DIR and exits instead.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/data/UserDataCodec.hpp"
#include "tests/game/data/DotNetStyleStream.hpp"
#include "tests/game/data/SaveTestSupport.hpp"

namespace {

using game::UserData;
using game::UserDataCodec;

void WriteSeed(const std::string& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Our writer's files, and the shapes .NET leaves: spare capacity, null runs, shared strings, sparse ids.
void WriteSeeds(const std::string& dir) {
    using namespace savetest;
    const std::pair<const char*, UserData> records[] = {{"fresh", FreshRecord()},
                                                        {"played", PlayedRecord()},
                                                        {"empty", EmptyListsRecord()},
                                                        {"long", LongStringsRecord()},
                                                        {"nonascii", NonAsciiRecord()}};
    for (const auto& [name, d] : records) {
        WriteSeed(dir, std::string(name) + ".dat", UserDataCodec::Encode(d));
        WriteSeed(dir, std::string(name) + "-grown.dat", BuildStream(d, {.spare = 3, .staleInt = 77}));
    }
    WriteSeed(dir, "played-oneslot.dat", BuildStream(PlayedRecord(), {.spare = 1, .shareStrings = false}));
    WriteSeed(dir, "played-nullrun.dat", BuildStream(PlayedRecord(), {.spare = 300, .idStep = 3}));
    for (const LaxStream& c : LaxStreams())
        WriteSeed(dir, std::string("lax-") + c.name + ".dat", BuildStream(PlayedRecord(), c.shape));
    WriteSeed(dir, "played-foreign.dat",
              BuildStream(PlayedRecord(), {.rootClass = "Other", .extraMember = true}));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("RL_SAVE_SEEDS_OUT")) {
        WriteSeeds(dir);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const game::DecodeResult first = UserDataCodec::Decode({data, size});
    const game::DecodeResult general = UserDataCodec::DecodeByGraph({data, size});
    if (first.status != general.status || first.error != general.error || first.note != general.note ||
        (first.ok() && !(first.data == general.data))) {
        std::fprintf(stderr, "direct and general readers disagree: \"%s\" vs \"%s\"\n", first.error.c_str(),
                     general.error.c_str());
        std::abort();
    }
    if (!first.ok()) {
        if (first.error.empty()) {
            std::fprintf(stderr, "refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    const std::vector<std::uint8_t> written = UserDataCodec::Encode(first.data);
    const game::DecodeResult second = UserDataCodec::Decode(written);
    if (!second.ok() || !(second.data == first.data)) {
        std::fprintf(stderr, "record changed through write and read: %s\n", second.error.c_str());
        std::abort();
    }
    if (UserDataCodec::Encode(second.data) != written) {
        std::fprintf(stderr, "writing the same record twice gave different bytes\n");
        std::abort();
    }
    return 0;
}
