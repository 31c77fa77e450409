#include "PasswordHash.h"

#include <QRegularExpression>
#include <new>
#include <sodium.h>

namespace {

// The scrambler's symbols, in an order of our own. No blank, no quote and no "$", so a digest is
// never mistaken for a hash string and survives any text field.
constexpr char Alphabet[] = "R_h5VXsEkYUNOT91Hb4Kyt3avD6-rnSpxPGQFjJ7mc0Iwd2gMeqLuZl8iAfWzoBC";
static_assert(sizeof(Alphabet) == 65);

// A small deterministic generator: a Weyl sequence through a 32-bit mixing function. Only the
// top eight bits of each output are used.
class TScramblerRandom {
public:
  explicit TScramblerRandom(quint32 seed) : m_state(seed) {}
  quint8 Next() {
    m_state += 0x9E3779B9u;
    quint32 z = m_state;
    z = (z ^ (z >> 16)) * 0x7FEB352Du;
    z = (z ^ (z >> 15)) * 0x846CA68Bu;
    z ^= z >> 16;
    return quint8(z >> 24);
  }

private:
  quint32 m_state;
};

void EnsureSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready)
    throw std::bad_alloc();
}

// What a stored hash may ask for: a little above what HashPassword writes (64 MiB, two passes,
// one lane), so hashes of this and nearby versions verify, while a hash string planted in a user
// table cannot make the check take a gigabyte or run for minutes.
constexpr quint64 MaxHashMemoryKiB = 2 * crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE / 1024;
constexpr quint64 MaxHashPasses = 2 * crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
static_assert(MaxHashMemoryKiB == 131072 && MaxHashPasses == 4);

// True when the hash string is Argon2id of the version libsodium writes, with costs the check
// may spend: memory in KiB, passes and lanes read from its "m=", "t=" and "p=" fields.
bool HashCostsAllowed(const QString &hash) {
  static const QRegularExpression format(
      QStringLiteral("^\\$argon2id\\$v=19\\$m=([1-9][0-9]{0,9}),t=([1-9][0-9]{0,9}),p=([1-9][0-9]{0,9})\\$[A-"
                     "Za-z0-9+/]+\\$[A-Za-z0-9+/]+\\z"));
  const QRegularExpressionMatch match = format.match(hash);
  if (!match.hasMatch())
    return false;
  const quint64 memoryKiB = match.captured(1).toULongLong();
  const quint64 passes = match.captured(2).toULongLong();
  const quint64 lanes = match.captured(3).toULongLong();
  return memoryKiB <= MaxHashMemoryKiB && passes <= MaxHashPasses && lanes == 1;
}

} // namespace

QByteArray PasswordBytes(const QString &text) {
  return text.toUtf8();
}

qint32 PasswordSeed(const QString &text) {
  const QByteArray bytes = PasswordBytes(text);
  quint32 sum = 0; // unsigned, so the sum wraps instead of overflowing
  for (qsizetype i = 0; i < bytes.size(); ++i)
    sum += quint32(i + 1) * quint32(quint8(bytes.at(i)));
  return qint32(sum);
}

QString EncodeGroup(quint8 byte1, quint8 byte2, quint8 byte3) {
  const quint32 v = quint32(byte1) + 256u * byte2 + 65536u * byte3;
  QString group(4, Qt::Uninitialized);
  group[0] = QLatin1Char(Alphabet[v >> 18]);
  group[1] = QLatin1Char(Alphabet[(v >> 12) & 63]);
  group[2] = QLatin1Char(Alphabet[(v >> 6) & 63]);
  group[3] = QLatin1Char(Alphabet[v & 63]);
  return group;
}

QString ScramblePassword(const QString &text) {
  const QByteArray bytes = PasswordBytes(text);
  const qsizetype n = bytes.size();
  TScramblerRandom random(quint32(PasswordSeed(text)));
  QString digest;
  digest.reserve((n + 2) / 3 * 4);
  for (qsizetype start = 0; start < n; start += 3) {
    quint8 group[3];
    for (qsizetype j = 0; j < 3; ++j) {
      const qsizetype p = start + j;
      // Past the end a blank pads the group, and no value is drawn for it.
      group[j] = p < n ? quint8(random.Next() ^ quint8(bytes.at(p))) : quint8(' ');
    }
    digest += EncodeGroup(group[0], group[1], group[2]);
  }
  return digest;
}

QString ScramblerAlphabet() {
  return QString::fromLatin1(Alphabet, 64);
}

QString HashPassword(const QString &text) {
  if (text.isEmpty())
    return {};
  EnsureSodium();
  const QByteArray bytes = text.toUtf8();
  char hash[crypto_pwhash_argon2id_STRBYTES];
  if (crypto_pwhash_argon2id_str(hash, bytes.constData(), quint64(bytes.size()),
                                 crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                 crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0)
    throw std::bad_alloc(); // libsodium fails here only when it cannot get the memory
  return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString &auth) {
  return auth.startsWith(QLatin1String("$argon2"));
}

bool CheckPassword(const QString &text, const QString &auth) {
  if (IsPasswordHash(auth)) {
    EnsureSodium();
    // A hash we would not write, or one too costly to check, is a password nobody can give.
    if (!HashCostsAllowed(auth))
      return false;
    const QByteArray stored = auth.toLatin1();
    const QByteArray bytes = text.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size())) == 0;
  }
  return ScramblePassword(text) == auth;
}
