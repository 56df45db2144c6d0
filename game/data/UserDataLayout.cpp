// The fixed records, written once by the same writer that writes the rest of a stream.
#include "game/data/UserDataLayout.hpp"

namespace game::layout {

namespace {

constexpr std::size_t kRecordAndId = 5;  // a record type byte and a four-byte object id

FixedRecords Build() {
    using platform::nrbf::NrbfWriter;
    FixedRecords f;
    NrbfWriter prefix(f.prefix);
    prefix.Header(kRootId);
    prefix.Library(kLibraryId, UserDataCodec::kLibraryName);
    const std::size_t rootAt = f.prefix.size();
    prefix.ClassWithMembersAndTypes(kRootId, UserDataCodec::kClassName, kRootMembers, kLibraryId);
    NrbfWriter(f.intList).SystemClassWithMembersAndTypes(kFirstListId, UserDataCodec::kIntListType,
                                                         kIntListMembers);
    NrbfWriter(f.stringList)
        .SystemClassWithMembersAndTypes(kFirstListId + 2, UserDataCodec::kStringListType, kStringListMembers);
    f.rootTail =
        std::span(f.prefix).subspan(rootAt + kRecordAndId, f.prefix.size() - rootAt - kRecordAndId - 4);
    f.intListTail = std::span(f.intList).subspan(kRecordAndId);
    f.stringListTail = std::span(f.stringList).subspan(kRecordAndId);
    return f;
}

}  // namespace

const FixedRecords& Fixed() {
    static const FixedRecords fixed = Build();
    return fixed;
}

}  // namespace game::layout
