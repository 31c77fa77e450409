#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Passwords. A user's password is stored as an Argon2id hash (HashPassword). The older scrambler
// below turns a text into a short digest of 64 symbols; it still derives the password of the
// backup archives, and CheckPassword still accepts a digest that user records written by earlier
// versions hold.

// The text as the scrambler sees it: its UTF-8 bytes, so plain ASCII passwords give one byte per
// character and different texts never give the same bytes.
QByteArray PasswordBytes(const QString &text);
// The sum of i * (byte i) over the bytes, counting from 1, wrapping at 32 bits.
qint32 PasswordSeed(const QString &text);
// Three bytes as four symbols of the scrambler's alphabet, the most significant six bits first
// (byte 1 is the least significant byte).
QString EncodeGroup(quint8 byte1, quint8 byte2, quint8 byte3);
// Four symbols for every three bytes of the text (a final group of one or two bytes also gives
// four, padded with blanks); empty for an empty text. The same text gives the same digest on
// every run and every computer, and upper and lower case differ.
QString ScramblePassword(const QString &text);
// The 64 symbols a digest is made of.
QString ScramblerAlphabet();

// An Argon2id hash string of the text (libsodium, interactive limits), or the empty text for an
// empty password. Throws std::bad_alloc when the hash cannot be computed, so a failure can never
// be stored as "no password".
QString HashPassword(const QString &text);
// True when `auth` is an Argon2 hash string rather than an old scrambler digest.
bool IsPasswordHash(const QString &auth);
// True when the typed text matches what a user record stores: an Argon2 hash string, or a digest
// of the scrambler, compared exactly. Only Argon2id hashes whose costs stay within a little above
// what HashPassword writes are checked; any other hash string is a wrong password, so a stored
// string cannot make the check run for minutes or take a gigabyte.
bool CheckPassword(const QString &text, const QString &auth);
