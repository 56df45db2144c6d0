// UTF-8: which byte sequences are text, and that checking, repair and decoding read every byte string
// the same way (the codec writes what it repairs, the font draws what it decodes).
#include "platform/codec/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Code points back to UTF-8, for comparing a decode with a repair.
std::string Encode(const std::u32string& cps) {
    std::string out;
    for (const char32_t c : cps) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string want;  // code points; every byte that starts no valid sequence is one U+FFFD
    bool valid;
};

const Utf8Case kCases[] = {
    {"empty", "", U"", true},
    {"ascii", "Use", U"Use", true},
    {"nul inside", "a\0b"s, U"a\0b"s, true},
    {"two bytes", "\xC3\xA9", U"\u00E9", true},
    {"three bytes", "\xE2\x82\xAC", U"\u20AC", true},
    {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600", true},
    {"mixed",
     "a\xC3\xBC"
     "b",
     U"a\u00FCb", true},
    {"lowest two-byte", "\xC2\x80", U"\u0080", true},
    {"highest two-byte", "\xDF\xBF", U"\u07FF", true},
    {"lowest three-byte", "\xE0\xA0\x80", U"\u0800", true},
    {"just below the surrogates", "\xED\x9F\xBF", U"\uD7FF", true},
    {"just above the surrogates", "\xEE\x80\x80", U"\uE000", true},
    {"a replacement character itself", "\xEF\xBF\xBD", U"\uFFFD", true},
    {"lowest four-byte", "\xF0\x90\x80\x80", U"\U00010000", true},
    {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},

    {"cut off at the end", "ok\xC3", U"ok\uFFFD", false},
    {"three-byte cut after two", "\xE2\x82", U"\uFFFD\uFFFD", false},
    {"four-byte cut after three", "\xF0\x9F\x98", U"\uFFFD\uFFFD\uFFFD", false},
    {"stray continuation byte", "\x80x", U"\uFFFDx", false},
    {"continuation after a whole character", "\xC3\xA9\xA9", U"\u00E9\uFFFD", false},
    {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD", false},
    {"overlong nul", "\xC0\x80", U"\uFFFD\uFFFD", false},
    {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", false},
    {"overlong four-byte", "\xF0\x80\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"surrogate half", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},
    {"last surrogate", "\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD", false},
    {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"lead byte F5", "\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"bytes FE and FF", "\xFE\xFF", U"\uFFFD\uFFFD", false},
    {"lead byte followed by ascii", "\xE2(x", U"\uFFFD(x", false},
    {"lead byte followed by a whole character", "\xC3\xC3\xA9", U"\uFFFD\u00E9", false},
    {"four-byte lead then a three-byte character", "\xF0\xE2\x82\xAC", U"\uFFFD\u20AC", false},
};

TEST(Utf8, EachSequenceIsTextOrOneReplacementPerByteThatStartsNone) {
    for (const Utf8Case& c : kCases) {
        EXPECT_EQ(platform::IsValidUtf8(c.bytes), c.valid) << c.name;
        EXPECT_EQ(platform::DecodeUtf8(c.bytes), c.want) << c.name;
        const std::string repaired = platform::ToValidUtf8(c.bytes);
        EXPECT_EQ(repaired, Encode(c.want)) << c.name;
        EXPECT_TRUE(platform::IsValidUtf8(repaired)) << c.name;
        if (c.valid) {
            EXPECT_EQ(repaired, c.bytes) << c.name;
        }
    }
}

// Every one- and two-byte string, and three-byte strings from every three- and four-byte lead with
// follow-up bytes around the continuation range: the decoder and the repair agree, and a string is
// valid exactly when repair leaves it alone.
TEST(Utf8, CheckRepairAndDecodeReadEveryShortStringAlike) {
    auto agree = [](const std::string& s) {
        const std::string repaired = platform::ToValidUtf8(s);
        return Encode(platform::DecodeUtf8(s)) == repaired && platform::IsValidUtf8(s) == (repaired == s);
    };
    int disagreements = 0;
    std::string s;
    for (int a = 0; a < 256; ++a) {
        s.assign(1, static_cast<char>(a));
        if (!agree(s)) ++disagreements;
        for (int b = 0; b < 256; ++b) {
            s.assign({static_cast<char>(a), static_cast<char>(b)});
            if (!agree(s)) ++disagreements;
        }
    }
    for (int a = 0xE0; a <= 0xF4; ++a) {
        for (int b = 0x7E; b <= 0xC1; ++b) {
            for (int c = 0x7E; c <= 0xC1; ++c) {
                s.assign({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
                if (!agree(s)) ++disagreements;
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
}

// The check passes plain text eight bytes at a time: a bad byte or a whole character anywhere in a
// longer run, on either side of those eight-byte steps, is still seen.
TEST(Utf8, LongRunsAreCheckedAtEveryPosition) {
    int wrong = 0;
    for (std::size_t at = 0; at < 20; ++at) {
        for (int b = 0x80; b <= 0xFF; ++b) {
            std::string s(20, 'a');
            s[at] = static_cast<char>(b);
            if (platform::IsValidUtf8(s)) ++wrong;  // a lone byte above 0x7F is never text
        }
        std::string accented(20, 'a');
        accented.replace(at, 2, "\xC3\xA9");
        if (!platform::IsValidUtf8(accented)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
