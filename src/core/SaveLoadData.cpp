/*
 * Stores values through the preference store, optionally with an enciphered copy that a later read
 * checks them against. SaveData enciphers with MaHoaVigenere, and LoadData deciphers with
 * GiaiMaVigenere and compares the result with the plain text. Both directions turn UTF-8 into
 * 16-bit units and take one shift per unit from ViTriPhanTuKhoa, so they agree only while
 * khoaBiMat is the same at save and at load. The conversion helpers replace bad input instead of
 * failing.
 */
#include "core/SaveLoadData.h"

#include "core/StoreSettings.h"
#include "engine/core/Log.h"
#include "platform/Services.h"

namespace td {

namespace {

constexpr const char* kCat = "store";
constexpr char32_t kReplacement = 0xFFFD;

std::string CopyName(const std::string& varName) { return varName + std::string(StoreSettings::kCopySuffix); }

// Code points from 0x10000 up become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose top
// ten bits give 0xD83D and low ten bits 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += char16_t(cp);
    } else {
        cp -= 0x10000;
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    }
}

// The first byte carries the length mark and the top bits, each later byte six more: 0xE9 becomes
// C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string Utf8ToUtf16(const std::string& s) {
    std::u16string out;
    // One reservation is enough, since no sequence yields more units than it has bytes: four bytes
    // give two units, and a rejected byte gives one.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out += char16_t(b0);
            ++i;
            continue;
        }
        // C0 and C1 could only start overlong forms and F5 upward would pass 0x10FFFF, so they get
        // length 0, as do stray continuation bytes.
        int n = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
        char32_t cp = n == 2 ? b0 & 0x1F : n == 3 ? b0 & 0x0F : b0 & 0x07;
        bool ok = n != 0 && i + n <= s.size();
        for (int k = 1; ok && k < n; ++k) {
            unsigned char b = static_cast<unsigned char>(s[i + k]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms and encoded surrogates are refused here. E0 80 80 decodes to 0, below
        // 0x800, and ends up as three replacement characters.
        if (ok && n == 3) ok = cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF);
        if (ok && n == 4) ok = cp >= 0x10000 && cp <= 0x10FFFF;
        if (!ok) {
            AppendUtf16(out, kReplacement);
            // Only one byte is skipped, so a valid character right after a broken sequence is
            // still read.
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += n;
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Reverses the split in AppendUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string SaveLoadData::khoaBiMat = std::string(StoreSettings::kDefaultKey);

void SaveLoadData::ResetKey() { khoaBiMat = std::string(StoreSettings::kDefaultKey); }

int SaveLoadData::ViTri(char16_t c) {
    // Positions run from 0 for '0' through 10 for 'A' and 36 for 'a' to 66 for ';'.
    for (int i = 0; i < kAlphabetSize; ++i)
        if (banKyTu[i] == c) return i;
    return -1;
}

bool SaveLoadData::InAlphabet(const std::string& text) {
    // The alphabet is pure ASCII, so checking bytes is enough: a byte of 0x80 or more already
    // means a character outside it. Empty text passes.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || ViTri(char16_t(c)) < 0) return false;
    return true;
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(const std::u16string& chuoi, const std::u16string& khoa) {
    const size_t length = chuoi.size();
    std::vector<int> shifts(length, 0);
    // With no key there is nothing to stretch; every shift stays 0.
    if (khoa.empty()) return shifts;
    size_t w = 0;
    for (size_t p = 0; p < length; ++p) {
        // The key cut to the text's length, or repeated and topped up.
        int pos = ViTri(khoa[p % khoa.size()]);
        // w moves only on a usable key unit, so shifts close up over skipped ones: key "A?B" on
        // three units gives 10, 11, 0.
        if (pos >= 0) shifts[w++] = pos;
    }
    return shifts;
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa) {
    return ViTriPhanTuKhoa(Utf8ToUtf16(chuoi), Utf8ToUtf16(khoa));
}

std::string SaveLoadData::MaHoaVigenere(const std::string& banro, const std::string& khoa) {
    const std::u16string text = Utf8ToUtf16(banro);
    const std::vector<int> shifts = ViTriPhanTuKhoa(text, Utf8ToUtf16(khoa));
    std::u16string out;
    out.reserve(text.size());
    for (size_t p = 0; p < text.size(); ++p) {
        int c = ViTri(text[p]);
        // The sum wraps at the alphabet's end: ';' (66) shifted by 'B' (11) is 77, which wraps to
        // 10, 'A'. Units outside the alphabet are dropped, which makes the copy shorter than the
        // text.
        if (c >= 0) out += banKyTu[(c + shifts[p]) % kAlphabetSize];
    }
    return Utf16ToUtf8(out);
}

std::string SaveLoadData::GiaiMaVigenere(const std::string& banma, const std::string& khoa) {
    const std::u16string text = Utf8ToUtf16(banma);
    const std::vector<int> shifts = ViTriPhanTuKhoa(text, Utf8ToUtf16(khoa));
    std::u16string out;
    out.reserve(text.size());
    for (size_t p = 0; p < text.size(); ++p) {
        int c = ViTri(text[p]);
        if (c < 0) continue;
        int k = shifts[p];
        // Adding the alphabet size keeps the index from going negative: 'A' (10) less 11 is -1,
        // which becomes 66, ';'.
        out += banKyTu[k <= c ? c - k : c - k + kAlphabetSize];
    }
    return Utf16ToUtf8(out);
}

bool SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
    PreferenceStore& store = Services::Preferences();
    // Value and copy are both set before the single Save below. Without MaHoa an older copy stays
    // untouched, so a later checked read passes only if it still matches.
    store.SetString(varName, data);
    bool readable = true;
    if (MaHoa) {
        store.SetString(CopyName(varName), MaHoaVigenere(data, khoaBiMat));
        if (!InAlphabet(data)) {
            readable = false;
            TD_LOG_WARN(kCat, "\"%s\" holds characters the check cannot carry; it will read back as empty",
                        varName.c_str());
        }
    }
    bool committed = store.Save();
    if (!committed) TD_LOG_WARN(kCat, "\"%s\" was not committed", varName.c_str());
    return committed && readable;
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
    PreferenceStore& store = Services::Preferences();
    std::string plain = store.GetString(varName, "");
    if (!MaHoa) return plain;
    std::string copy = store.GetString(CopyName(varName), "");
    if (plain.empty() || copy.empty()) return {};
    // Comparing deciphered text matters: enciphering drops foreign characters, so comparing two
    // enciphered texts would let a value that lost some pass as equal.
    if (GiaiMaVigenere(copy, khoaBiMat) != plain) return {};
    return plain;
}

bool SaveLoadData::DeleteVar(const std::string& varName) {
    PreferenceStore& store = Services::Preferences();
    store.DeleteKey(varName);
    store.DeleteKey(CopyName(varName));
    return store.Save();
}

bool SaveLoadData::DeleteAllVar(const std::string& varName) {
    PreferenceStore& store = Services::Preferences();
    store.DeleteAll();
    return store.Save();
}

}  // namespace td
