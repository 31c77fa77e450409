#include "PasswordHash.h"

#include <QSet>
#include <gtest/gtest.h>
#include <sodium.h>
#include <vector>

namespace {
QString L(const char *text) {
  return QString::fromUtf8(text);
}

// A genuine hash string of the password with the given costs (memory in bytes), as another
// program or a planted user table could hold it.
QString HashWithCosts(const char *password, unsigned long long passes, size_t memory, bool argon2i = false) {
  EXPECT_GE(sodium_init(), 0);
  char hash[crypto_pwhash_STRBYTES];
  const int failed = argon2i ? crypto_pwhash_argon2i_str(hash, password, strlen(password), passes, memory)
                             : crypto_pwhash_argon2id_str(hash, password, strlen(password), passes, memory);
  EXPECT_EQ(failed, 0);
  return QString::fromLatin1(hash);
}
} // namespace

TEST(Scrambler, AlphabetHas64DistinctVisibleSymbols) {
  const QString alphabet = ScramblerAlphabet();
  ASSERT_EQ(alphabet.size(), 64);
  QSet<QChar> seen;
  for (const QChar c : alphabet) {
    EXPECT_TRUE(c.unicode() > 32 && c.unicode() < 127) << int(c.unicode());
    EXPECT_NE(c, u'$'); // a digest must never look like a hash string
    seen.insert(c);
  }
  EXPECT_EQ(seen.size(), 64);
}

TEST(Scrambler, SeedWeighsEachByteByItsPosition) {
  EXPECT_EQ(PasswordSeed(QString()), 0);
  EXPECT_EQ(PasswordSeed(L("a")), 97);
  EXPECT_EQ(PasswordSeed(L("ab")), 97 + 2 * 98);
  EXPECT_EQ(PasswordSeed(L("ba")), 98 + 2 * 97);
  EXPECT_EQ(PasswordSeed(L("\u00E9")), 0xC3 + 2 * 0xA9); // UTF-8 bytes
}

TEST(Scrambler, EncodeGroupPutsTheHighBitsOfTheThirdByteFirst) {
  const QString a = ScramblerAlphabet();
  const auto symbols = [&](int s0, int s1, int s2, int s3) -> QString {
    return QString() + a.at(s0) + a.at(s1) + a.at(s2) + a.at(s3);
  };
  EXPECT_EQ(EncodeGroup(0, 0, 0), symbols(0, 0, 0, 0));
  EXPECT_EQ(EncodeGroup(255, 255, 255), symbols(63, 63, 63, 63));
  EXPECT_EQ(EncodeGroup(1, 0, 0), symbols(0, 0, 0, 1));
  EXPECT_EQ(EncodeGroup(0, 0, 4), symbols(1, 0, 0, 0));
  EXPECT_EQ(EncodeGroup(0x40, 0, 0), symbols(0, 0, 1, 0));
  EXPECT_EQ(EncodeGroup(0, 0x10, 0), symbols(0, 1, 0, 0));
  EXPECT_EQ(EncodeGroup(0, 0, 0x80), symbols(32, 0, 0, 0));
}

TEST(Scrambler, DigestGivesFourSymbolsPerThreeCharacters) {
  const std::vector<std::pair<const char *, int>> cases = {
      {"", 0},     {"a", 4},      {"ab", 4},       {"abc", 4},
      {"abcd", 8}, {"abcdef", 8}, {"abcdefg", 12}, {"0123456789abcdef", 24},
  };
  const QString alphabet = ScramblerAlphabet();
  for (const auto &[text, length] : cases) {
    const QString digest = ScramblePassword(L(text));
    EXPECT_EQ(digest.size(), length) << text;
    for (const QChar c : digest)
      EXPECT_TRUE(alphabet.contains(c)) << text;
  }
}

TEST(Scrambler, ShortFinalGroupIsPaddedWithBlanks) {
  // A one-character group holds two blanks above the scrambled byte: v = b + 0x202000, so its
  // first two symbols are fixed whatever the character.
  const QString a = ScramblerAlphabet();
  for (const char *text : {"a", "Z", "7", "abcx"}) {
    const QString digest = ScramblePassword(L(text));
    const QString lastGroup = digest.right(4);
    EXPECT_EQ(lastGroup.at(0), a.at(8)) << text;
    EXPECT_EQ(lastGroup.at(1), a.at(2)) << text;
  }
}

TEST(Scrambler, DigestsAreFixedForEveryRunAndInstallation) {
  // The backup archives are enciphered with a digest, so these values must never change.
  const std::vector<std::pair<const char *, const char *>> cases = {
      {"a", "khR_"},
      {"Secret", "NZ3DXUIl"},
      {"secret", "j1wdlD59"},
      {"0123456789abcdef", "hyjeOYP2uKtwSfKptjxFkhhO"},
  };
  for (const auto &[text, digest] : cases)
    EXPECT_EQ(ScramblePassword(L(text)), L(digest)) << text;
}

TEST(Scrambler, DifferentTextsGiveDifferentDigests) {
  const std::vector<const char *> texts = {"Secret", "secret", "SECRET", "Secre", "Secret ", "e",
                                           "\u00E9", "ab",     "ba",     "a",     "a ",      "a  "};
  QSet<QString> digests;
  for (const char *text : texts)
    digests.insert(ScramblePassword(L(text)));
  EXPECT_EQ(digests.size(), qsizetype(texts.size()));
}

TEST(CheckPassword, AcceptsALegacyDigestExactly) {
  const QString digest = ScramblePassword(L("Secret"));
  EXPECT_TRUE(CheckPassword(L("Secret"), digest));
  EXPECT_FALSE(CheckPassword(L("secret"), digest));
  EXPECT_FALSE(CheckPassword(L("Secret "), digest));
  EXPECT_FALSE(CheckPassword(QString(), digest));
  EXPECT_FALSE(CheckPassword(L("Secret"), digest.toLower()));
  EXPECT_FALSE(IsPasswordHash(digest));
}

TEST(CheckPassword, AcceptsAnArgon2idHash) {
  const QString hash = HashPassword(L("Secret"));
  EXPECT_TRUE(hash.startsWith(L("$argon2id$"))) << hash.toStdString();
  EXPECT_TRUE(IsPasswordHash(hash));
  EXPECT_TRUE(CheckPassword(L("Secret"), hash));
  EXPECT_FALSE(CheckPassword(L("secret"), hash));
  EXPECT_FALSE(CheckPassword(QString(), hash));
  // The digest of the same password is not the hash.
  EXPECT_FALSE(CheckPassword(L("Secret"), ScramblePassword(L("Secret")).prepend(L("$argon2id$"))));
  // A fresh salt every time.
  EXPECT_NE(HashPassword(L("Secret")), hash);
}

TEST(CheckPassword, RefusesHashesBeyondTheCostsThisProgramWrites) {
  // Genuine hashes of the right password: only Argon2id within a little above our own costs
  // (two passes, 64 MiB, one lane) is checked at all; anything dearer is simply a wrong password,
  // so a planted "t=3000" or "m=1 GiB" can neither freeze the program nor take its memory.
  const size_t small = crypto_pwhash_argon2id_MEMLIMIT_MIN;
  struct Case {
    const char *what;
    QString hash;
    bool accepted;
  };
  const Case cases[] = {
      {"one pass", HashWithCosts("Secret", 1, small), true},
      {"four passes", HashWithCosts("Secret", 4, small), true},
      {"five passes", HashWithCosts("Secret", 5, small), false},
      {"fifty passes", HashWithCosts("Secret", 50, small), false},
      {"Argon2i", HashWithCosts("Secret", 3, small, true), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(IsPasswordHash(c.hash)) << c.hash.toStdString();
    EXPECT_EQ(CheckPassword(L("Secret"), c.hash), c.accepted) << c.hash.toStdString();
  }

  // The fields are read exactly; a string that only looks like a hash is never handed on.
  const QString genuine = HashWithCosts("Secret", 2, small);
  ASSERT_TRUE(CheckPassword(L("Secret"), genuine));
  const QString fields = QStringLiteral("m=%1,t=2,p=1").arg(small / 1024);
  ASSERT_TRUE(genuine.contains(fields)) << genuine.toStdString();
  const std::vector<std::pair<const char *, QString>> altered = {
      {"memory above the bound", QString(genuine).replace(fields, L("m=131073,t=2,p=1"))},
      {"a gigabyte", QString(genuine).replace(fields, L("m=1048576,t=2,p=1"))},
      {"three thousand passes", QString(genuine).replace(fields, L("m=8,t=3000,p=1"))},
      {"two lanes", QString(genuine).replace(fields, L("m=8,t=2,p=2"))},
      {"a number past 64 bits", QString(genuine).replace(fields, L("m=8,t=18446744073709551617,p=1"))},
      {"leading zero", QString(genuine).replace(fields, L("m=08,t=2,p=1"))},
      {"fields swapped", QString(genuine).replace(fields, L("t=2,m=8,p=1"))},
      {"older version", QString(genuine).replace(L("v=19"), L("v=16"))},
      {"trailing line break", genuine + L("\n")},
      {"trailing field", genuine + L("$x")},
  };
  for (const auto &[what, hash] : altered) {
    SCOPED_TRACE(what);
    EXPECT_NE(hash, genuine);
    EXPECT_FALSE(CheckPassword(L("Secret"), hash)) << hash.toStdString();
  }
}

TEST(CheckPassword, NonAsciiPasswordsRoundTrip) {
  const QString password = L("P\u00E4ssw\u00F6rd\u20AC");
  EXPECT_TRUE(CheckPassword(password, HashPassword(password)));
  EXPECT_TRUE(CheckPassword(password, ScramblePassword(password)));
  EXPECT_FALSE(CheckPassword(L("Passw\u00F6rd\u20AC"), ScramblePassword(password)));
}

TEST(HashPassword, EmptyPasswordMeansNone) {
  EXPECT_EQ(HashPassword(QString()), QString());
  EXPECT_FALSE(CheckPassword(L("x"), QString()));
  EXPECT_FALSE(CheckPassword(L("x"), L("$argon2id$v=19$m=65536,t=2,p=1$broken")));
}
