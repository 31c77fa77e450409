// tv_generate <folder> [users] [years]: fills a data folder with made-up users for trying the
// program on a realistic amount of data and for the benchmarks.

#include "generate_data.h"

#include "Clock.h"
#include "DataClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>
#include <random>

namespace {

// Fills a data folder with made-up users by driving the same table wrappers a user window uses, so
// the files hold what the program itself would write. GenerateData picks each user's name, refuses
// names already in the folder, and calls GenerateUser with one shared seeded generator; when
// /dev/shm is writable the tables are written there first and copied into the folder at the end.
// GenerateUser writes the user record, then the studies, then walks month by month up to the
// current month, loading each month and its days before changing them and saving the days before
// the month. main only parses and checks the arguments.
const char *const FirstNames[] = {"Anna",  "Ben",   "Carla", "David", "Elena", "Frank",  "Grace", "Henry",
                                  "Irene", "James", "Katie", "Lucas", "Maria", "Nathan", "Olive", "Peter"};
const char *const StudyNames[] = {"Adams", "Baker",  "Clark", "Diaz",   "Evans", "Foster", "Garcia", "Hughes",
                                  "Ito",   "Jensen", "Kim",   "Lopez",  "Moore", "Nguyen", "Ortiz",  "Patel",
                                  "Quinn", "Reyes",  "Smith", "Turner", "Usman", "Varga",  "Walsh",  "Young"};
const char *const Publications[] = {"Book", "Brochure", "Magazine", ""};
const char *const TimesHeld[] = {"Monday evening", "Tuesday 10 am", "Saturday morning", "Thursday 7 pm", ""};

// One Mersenne Twister engine; Between includes both ends (Between(1, 3) gives 1, 2 or 3) and
// Chance(p) is true with probability p. GenerateData passes the same instance to every user, so
// each user's draws continue the sequence of the one before.
class TRandom {
public:
  explicit TRandom(unsigned seed) : m_engine(seed) {}
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(m_engine); }

private:
  std::mt19937 m_engine;
};

// Returns false once the owner has failed; a database exception is not caught here and reaches
// GenerateData.
bool GenerateUser(const QString &folder, const QString &name, int years, TRandom &random) {
  TBatchOwner owner(folder, name);
  TDayData days(owner);
  TMonthData months(owner, days);
  TStudyData studies(owner);
  TUserData user(owner);
  user.SetMaintenanceTables(&days, &months, &studies);

  user.Load();
  // Picks a stored range kind from the integer range between these two enumerators, inclusive, so
  // it relies on their numeric order.
  user.LastRange = RangeKindFromStored(random.Between(rkPastTwelveMonths, rkPastSixMonths));
  user.Save();

  // Studies come and go over the years; a few are hidden by now.
  studies.Load();
  const int studyCount = random.Between(4, 24);
  for (int i = 0; i < studyCount && !owner.Failed(); ++i) {
    // Count is raised before indexing, so the first study lands in slot 1 and slot Count is always
    // the newest; assigning TStudy() clears anything left in that slot.
    TStudy &study = studies.Studies[++studies.Count];
    study = TStudy();
    study.ID = -1;
    // Names repeat the list with the index appended once it runs out: i = 24 gives the first name
    // plus "24", keeping every name distinct.
    study.Name = QString::fromLatin1(StudyNames[i % std::size(StudyNames)]) +
                 (i >= int(std::size(StudyNames)) ? QString::number(i) : QString());
    study.Address = QStringLiteral("%1 Oak Street").arg(random.Between(1, 400));
    study.Memo = random.Chance(0.3) ? QStringLiteral("Prefers to meet in the afternoon.") : QString();
    study.TimeHeld = QString::fromLatin1(TimesHeld[random.Between(0, int(std::size(TimesHeld)) - 1)]);
    study.Publication =
        QString::fromLatin1(Publications[random.Between(0, int(std::size(Publications)) - 1)]);
    study.Deleted = random.Chance(0.25);
    studies.Save(studies.Count);
  }

  const QDate today = Today();
  // Goes back 12 * years - 1 months from the first of this month, so years = 5 gives 60 months
  // including the current one.
  QDate month = QDate(today.year(), today.month(), 1).addMonths(-(12 * years - 1));
  // About half the users start with a goal of 30 to 70 in steps of 10; around one month in ten
  // changes it, to 0 three times in ten.
  int goal = random.Chance(0.5) ? 10 * random.Between(3, 7) : 0;
  while (month <= today && !owner.Failed()) {
    const TMonth shown = TMonth::Of(month);
    // As the user window shows a month: its month record, then its days.
    months.Load(shown);
    days.LoadDays(shown);
    // The leftover minutes of the month before move in now and then.
    if (random.Chance(0.4) && months.LeftoverMinutes(shown) > 0)
      months.TransferMinutes(shown);
    if (random.Chance(0.1))
      goal = random.Chance(0.3) ? 0 : 10 * random.Between(3, 7);
    months.Goal = goal;
    if (random.Chance(0.15))
      months.Notes = QStringLiteral("Notes for %1.").arg(month.toString(QStringLiteral("MMMM yyyy")));

    // The current month stops at today, so no day after today gets a record.
    const int lastDay =
        month.year() == today.year() && month.month() == today.month() ? today.day() : month.daysInMonth();
    for (int d = 1; d <= lastDay && !owner.Failed(); ++d) {
      // Roughly 60% of the days get a record; the others keep whatever the load gave them.
      if (!random.Chance(0.6))
        continue;
      TDay &day = days.Days[d];
      if (random.Chance(0.9)) {
        day.Hours = random.Between(0, 4);
        // A day with 0 hours gets 15, 30 or 45 minutes so its time is never zero; other days get 0
        // to 45, and one time in ten 1 to 14 odd minutes are added.
        day.Minutes = 15 * random.Between(day.Hours == 0 ? 1 : 0, 3);
        if (random.Chance(0.1))
          day.Minutes += random.Between(1, 14);
      }
      day.Magazines = random.Chance(0.5) ? random.Between(1, 12) : 0;
      day.Books = random.Chance(0.1) ? random.Between(1, 2) : 0;
      day.Brochures = random.Chance(0.3) ? random.Between(1, 4) : 0;
      // Days before that year may get Subscriptions, later days VideoShowings, never both.
      if (month.year() < 2016)
        day.Subscriptions = random.Chance(0.05) ? 1 : 0;
      else
        day.VideoShowings = random.Chance(0.2) ? random.Between(1, 3) : 0;
      day.ReturnVisits = random.Chance(0.5) ? random.Between(1, 5) : 0;
      day.Tracts = random.Chance(0.3) ? random.Between(1, 20) : 0;
      day.Miscellaneous = random.Chance(0.05) ? 1 : 0;
      if (studies.Count > 0 && random.Chance(0.2)) {
        const int first = random.Between(1, studies.Count);
        // Each study ID is followed by '|'; a second ID is added only when a different slot was
        // drawn.
        day.Studies = QString::number(studies.Studies[first].ID) + QLatin1Char('|');
        const int second = random.Between(1, studies.Count);
        if (second != first && random.Chance(0.3))
          day.Studies += QString::number(studies.Studies[second].ID) + QLatin1Char('|');
      }
      // When every draw came out zero the day is given one tract, so a day chosen for a record is
      // never saved empty as IsEmpty judges it.
      if (day.IsEmpty())
        day.Tracts = 1;
      days.SaveDay(shown.Day(d), day);
    }
    // The month is saved only after all its days.
    months.Save(shown);
    month = month.addMonths(1);
  }
  return !owner.Failed();
}

} // namespace

QStringList GenerateData(const QString &folder, int users, int years, unsigned seed) {
  if (!QDir().mkpath(folder)) {
    QTextStream(stderr) << "Cannot make the folder " << folder << '\n';
    return {};
  }
  // Every day saved waits for the disk; written in memory first and copied over, years of
  // records take a moment instead of minutes.
  std::unique_ptr<QTemporaryDir> staging;
  // Writing into /dev/shm avoids waiting for the disk on each save; if it is missing or the
  // staging folder cannot be made, target falls back to the real folder.
  if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
    staging = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tv_generate-XXXXXX"));
  const QString target = staging && staging->isValid() ? staging->path() : folder;

  TRandom random(seed);
  QStringList names;
  for (int u = 0; u < users; ++u) {
    // Names cycle through FirstNames with a number once it runs out: u = 16 gives "Anna 2", u = 17
    // "Ben 2".
    QString name = QString::fromLatin1(FirstNames[u % std::size(FirstNames)]);
    if (u >= int(std::size(FirstNames)))
      name += QLatin1Char(' ') + QString::number(u / int(std::size(FirstNames)) + 1);
    for (const QString &suffix : {QStringLiteral("(Days)"), QStringLiteral("(Months)"),
                                  QStringLiteral("(Studies)"), QStringLiteral("(User)")}) {
      // Existing files are looked for in the real folder, not the staging one; when no staging is
      // used, users written before the refusal stay in the folder.
      if (QFileInfo::exists(
              QDir(folder).filePath(name + QLatin1Char(' ') + suffix + QStringLiteral(".adt")))) {
        QTextStream(stderr) << "The folder already holds the user " << name << '\n';
        return {};
      }
    }
    try {
      if (!GenerateUser(target, name, years, random))
        return {};
    } catch (const EDatabaseError &error) {
      // The saves leave a table that will not even open to the caller.
      QTextStream(stderr) << error.Message() << '\n';
      return {};
    }
    names << name;
  }
  // QFile::copy fails instead of overwriting an existing file, so a clash still ends with an empty
  // list; the staging folder is removed when its QTemporaryDir goes out of scope.
  if (target != folder) {
    const QDir from(target);
    for (const QString &file : from.entryList(QDir::Files)) {
      if (!QFile::copy(from.filePath(file), QDir(folder).filePath(file))) {
        QTextStream(stderr) << "Cannot write " << QDir(folder).filePath(file) << '\n';
        return {};
      }
    }
  }
  return names;
}

#ifndef TV_GENERATOR_LIBRARY
// Exits with 2 on bad arguments, 1 when generating failed and 0 after printing the names written.
int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QTextStream err(stderr);
  if (args.size() < 2 || args.size() > 4) {
    err << "usage: tv_generate <folder> [users] [years]\n"
           "Writes made-up users (default 3) with years of records (default 5) into a data folder.\n";
    return 2;
  }
  bool okUsers = true;
  bool okYears = true;
  // A missing argument keeps its default and true flag; text that is not a number sets the flag
  // false and is refused below.
  const int users = args.size() > 2 ? args[2].toInt(&okUsers) : 3;
  const int years = args.size() > 3 ? args[3].toInt(&okYears) : 5;
  if (!okUsers || !okYears || users < 1 || users > 100 || years < 1 || years > 40) {
    err << "users must be 1 to 100 and years 1 to 40\n";
    return 2;
  }
  const QStringList names = GenerateData(args[1], users, years);
  if (names.isEmpty())
    return 1; // the reason went to stderr
  QTextStream(stdout) << "Wrote " << names.join(QStringLiteral(", ")) << " with " << years
                      << " years each to " << QDir(args[1]).absolutePath() << '\n';
  return 0;
}
#endif
