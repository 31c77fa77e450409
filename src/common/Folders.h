#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Where users' tables live, and how users are found, renamed and deleted. There is no list of
// users anywhere: a user exists exactly when "<name> (User).adt" exists in the data folder, and
// the user's files are exactly "<name> (Days).adt", "(Months)", "(Studies)" and "(User)". A name
// is taken exactly as listed: never trimmed, never a pattern or a prefix of other names.
//
// Folders are given with '/' separators and without a trailing one; add "/" and the file name.

// Config.DataFolder exactly as stored when it is set; otherwise the per-user application-data
// folder (QStandardPaths::AppDataLocation, ".../Tallyvane" for the program).
QString GetDataFolder();
// The "Data" folder beside the executable, where versions before 5.5 kept their tables.
QString GetLegacyFolder();
// "Tallyvane Backups" in the user's documents folder.
QString GetBackupsFolder();

// True when the folder exists or could be made. A DataFolder override gets only its last level
// made, so an override naming a folder under a missing parent fails; the standard locations
// get their parents made too, since a fresh account may lack them.
bool CreateDataFolder();
bool CreateBackupsFolder();

// The longest user name the name dialogs accept.
inline constexpr int MaxUserNameLength = 32;
// The check for every name that comes from outside (the name dialogs, pasted text, archive
// entries): at most 32 characters, each one a name may have (IsNameCharacter: letters and marks
// of every script, digits, blanks, hyphens, apostrophes), and not only blanks. Such a name can
// never leave the data folder. Callers trim the name first where blanks at the ends are to be
// dropped.
bool IsValidUserName(const QString &name);

// The path of one of a user's tables in the data folder: table "Days" gives
// "<data folder>/<name> (Days).adt".
QString UserTablePath(const QString &name, const QString &table);

// The users of a folder (the data folder when none is given): the whole names before " (User).adt",
// sorted in the locale's order without regard to case, each name once. The main window keeps
// the count as its UserCount.
QStringList GetUserNames();
QStringList GetUserNames(const QString &folder);
// Whether a user of this name lives in the data folder, without regard to case.
bool UserExists(const QString &name);

// How a rename of a user ended; RenameUserMessage gives the text the main window shows.
enum class TRenameUserResult {
  Renamed,     // all four tables are under the new name
  InvalidName, // the old name is empty or holds a folder separator, the new name is no valid
               // user name or has blanks at its ends, or the names differ only in case
  NoSuchUser,  // the old name has no User table
  NameTaken,   // a table of the new name exists already, with or without its user
  Failed,      // a table could not be moved; every table is back under the old name
  Pending,     // a table could not be moved, nor moved back; the next start finishes or undoes it
};

// Renames the user's tables in the data folder ("Ann (Days).adt" becomes "Ann Smith (Days).adt"),
// all of them or none: every target is checked first, a marker file in the data folder records
// the move before the first table moves (so that RecoverInterruptedRename can settle one that a
// crash cut short), and a move that fails is undone. Nothing is ever overwritten.
TRenameUserResult RenameUserFiles(const QString &oldName, const QString &newName);
// The message for a rename that did not happen ("" for Renamed).
QString RenameUserMessage(TRenameUserResult result, const QString &newName);
// Settles a rename or a delete that a crash cut short, at start-up before users are listed: the
// tables still under the old name are moved on (or, when a failed rename was being undone, back),
// or deleted, so the user exists whole under exactly one name, or not at all. False when a
// marker remains because the tables could not be moved.
bool RecoverInterruptedRename();
// The marker of a rename or delete under way, in the data folder.
inline constexpr char UserChangeMarkerFileName[] = "Changing user.json";

// Deletes the user's tables from the data folder, the User table first, all of them: the same
// marker as a rename's records the delete, so that RecoverInterruptedRename finishes one that a
// crash cut short. False when it refused (an empty name, or one holding a folder separator) or a
// table could not be deleted (then the next start tries again).
bool DeleteUserFiles(const QString &name);
// True when the user exists but one of its Days, Months or Studies tables is missing.
bool UserFilesMissing(const QString &name);

// True in a remote desktop session, where users are not opened.
bool IsRemoteSession();

// Carries users left in the legacy folder over to the data folder, once: a user already in the
// data folder, or named in the legacy folder's "Migrated.txt", is never copied. The legacy
// files stay where they are; a notice for people looking into the old folder is added there.
// Does nothing with a DataFolder override or without a legacy folder. True when a user was
// carried over (start-up then tells the user where the data went).
bool MigrateLegacyData(const QString &legacyFolder = GetLegacyFolder());
// Removes the legacy folder with everything in it.
void DeleteLegacyData(const QString &legacyFolder = GetLegacyFolder());

// The bookkeeping files of the legacy folder.
inline constexpr char MigratedFileName[] = "Migrated.txt";
inline constexpr char LegacyNoticeFileName[] = "!! User data no longer stored here !!.txt";
