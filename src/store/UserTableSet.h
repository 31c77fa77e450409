#pragma once

#include <QString>

// Creates a user's four tables as a set: each is made whole, with its index, under a temporary
// name in the data folder, and then moved into place — Days, Months, Studies, and the User table
// last. A user exists once its User table does, so a program killed on the way leaves no user,
// only tables that the next attempt for the name takes over. False, with the reason in *error,
// when the name is not a plain file name, the user exists, a table of the name holds records
// (never overwritten), or a table cannot be made or moved; whatever this call made is removed.
bool CreateUserTableSet(const QString &dataFolder, const QString &name, QString *error);
