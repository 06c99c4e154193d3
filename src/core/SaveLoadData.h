// Profile values with a tamper check.
//
// With enciphering on, a value is stored twice in the preference store: in
// plain under its name, and Vigenere-enciphered under the name plus "mh". A
// read hands back the plain text only when the copy deciphers to exactly
// it; anything else (an edited value, a copy made under another key, a
// missing copy) reads as the empty text, which the profile takes as
// "missing". It guards against editing, not against reading.
//
// The cipher works on 16-bit text units, so a character outside the Basic
// Multilingual Plane counts twice against the key. Only the 67 characters of
// the alphabet (digits, Latin letters and , - . / ;) survive encipherment:
// a value holding any other character can be written but never reads back.
//
// Every write is committed at once. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace td {

class SaveLoadData {
public:
    static constexpr int kAlphabetSize = 67;
    // Never reorder: stored profiles only read back with the order they were
    // written with.
    static constexpr std::array<char16_t, kAlphabetSize> banKyTu = {
        u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'A', u'B', u'C', u'D', u'E', u'F', u'G',
        u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O', u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X',
        u'Y', u'Z', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
        u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u',', u'-', u'.', u'/', u';'};

    // The key (UTF-8). Starts as StoreSettings::kDefaultKey; the profile
    // loader replaces it with the start of the device id.
    static std::string khoaBiMat;
    static void ResetKey();

    // Stores `data` under `varName` (and its enciphered copy when `MaHoa`),
    // then commits. False when the commit failed, or when the value holds a
    // character outside the alphabet and so will read back as empty: it is
    // stored all the same, and a line goes to the log.
    static bool SaveData(const std::string& varName, const std::string& data, bool MaHoa);
    // The value under `varName`; with `MaHoa`, "" unless its copy matches.
    static std::string LoadData(const std::string& varName, bool MaHoa);
    // Removes the value and its copy, then commits.
    static bool DeleteVar(const std::string& varName);
    // Removes every key of the preference store, then commits.
    static bool DeleteAllVar(const std::string& varName = "");

    static std::string MaHoaVigenere(const std::string& banro, const std::string& khoa);
    static std::string GiaiMaVigenere(const std::string& banma, const std::string& khoa);
    // The shift for each 16-bit unit of `chuoi`: the key stretched (cut or
    // repeated) to its length, each key unit turned into its alphabet
    // position; key units outside the alphabet are skipped, leaving shifts
    // of 0 at the end. An empty key gives all zeros.
    static std::vector<int> ViTriPhanTuKhoa(const std::u16string& chuoi, const std::u16string& khoa);
    static std::vector<int> ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa);

    // Alphabet position of a unit, -1 when it is not in the alphabet.
    static int ViTri(char16_t c);
    // True when every character of the UTF-8 text is in the alphabet.
    static bool InAlphabet(const std::string& text);
};

// UTF-8 <-> UTF-16. A malformed UTF-8 byte or an unpaired surrogate becomes
// U+FFFD.
std::u16string Utf8ToUtf16(const std::string& s);
std::string Utf16ToUtf8(const std::u16string& s);

}  // namespace td
