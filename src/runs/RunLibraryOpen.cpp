// Opening the run library: its file, the connection, the check, and a damaged
// file moved aside.

#include "runs/RunLibrarySql.h"
#include "measurement/FileIo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace ventrolla {

using namespace runlibrary;

namespace {

std::atomic<unsigned> connectionCounter{0};

// The most of the file the check maps at once (SQLite caps it at its own
// limit, 2 GB in Debian's build); the rest it reads as usual.
constexpr qint64 kCheckMapBytes = qint64{1} << 30;

// The library refused before SQLite saw it.
RunError Refused(RunError::Kind kind, const std::string& path)
{
    return RunError{RunError::Head::CannotOpen, kind, path, {}, {}, {}};
}

}  // namespace

std::string DefaultRunLibraryPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? std::string() : S(data + "/Ventrolla/runs.sqlite");
}

void ProtectRunLibraryFromOutputs(const std::string& path)
{
    if (path.empty())
        return;
    ProtectFromOutputs({path, path + "-wal", path + "-shm", path + "-journal"});
}

RunLibrary::RunLibrary(const std::string& path, int busyTimeoutMs)
    : path_(path.empty() ? std::string() : S(QFileInfo(Q(path)).absoluteFilePath())),
      connection_("ventrolla-runs-" + std::to_string(++connectionCounter))
{
    if (path_.empty()) {  // no data folder known (no home folder)
        openMessage_ = Refused(RunError::Kind::NoFolder, path_);
        return;
    }
    // SQLite answers some contention at once instead of through its busy
    // wait: two programs opening a new library together, one of them making
    // it or turning on its write-ahead log while the other reads it. Opening
    // is tried again until the wait allowed for a lock has passed; only then
    // is the library reported as locked.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    for (;;) {
        Open(busyTimeoutMs);
        if (open_ || openMessage_.kind != RunError::Kind::Locked || !movedAside_.empty() ||
            std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

RunLibrary::~RunLibrary()
{
    Disconnect();
}

void RunLibrary::Disconnect()
{
    {
        QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(Q(connection_)))
        QSqlDatabase::removeDatabase(Q(connection_));
}

bool RunLibrary::Connect(int busyTimeoutMs, bool readOnly, bool immutable, Failure& failure)
{
    Disconnect();
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", Q(connection_));
    if (!db.isValid()) {
        failure = {0, ErrorText(db.lastError())};
        return false;
    }
    QStringList options{QString("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs)};
    if (readOnly)
        options << "QSQLITE_OPEN_READONLY";
    if (immutable) {
        // A read-only WAL library whose shared-memory file cannot be made:
        // read it as a file nobody changes meanwhile.
        options << "QSQLITE_OPEN_URI";
        db.setDatabaseName(QUrl::fromLocalFile(Q(path_)).toString(QUrl::FullyEncoded) + "?immutable=1");
    } else {
        db.setDatabaseName(Q(path_));
    }
    db.setConnectOptions(options.join(';'));
    if (!db.open()) {
        failure = FailureOf(db.lastError());
        return false;
    }
    return true;
}

bool RunLibrary::Check(Failure& failure)
{
    QSqlQuery query(QSqlDatabase::database(Q(connection_), false));
    // The check reads every page. Read through SQLite's own page cache it
    // copies each page in and out of a cache far smaller than the file, which
    // made opening a library of 10,000 runs with their bands cost ~85 ms;
    // mapped into memory the pages are read where they lie, about a fifth of
    // that. Only for the check: afterwards the connection reads as before.
    query.exec(QString("PRAGMA mmap_size=%1").arg(kCheckMapBytes));
    query.finish();
    const bool ran = query.exec("PRAGMA quick_check");
    std::string problem;
    while (ran && query.next()) {
        const QString row = query.value(0).toString();
        if (row != "ok" && problem.empty())
            problem = S(row);
    }
    const Failure checkFailure = FailureOf(query.lastError());
    const bool failed = !ran || query.lastError().isValid();
    query.finish();
    query.exec("PRAGMA mmap_size=0");
    query.finish();
    if (failed) {
        failure = checkFailure;
        return false;
    }
    if (!problem.empty()) {
        failure = {kDamaged, problem};
        return false;
    }
    return true;
}

bool RunLibrary::MoveAside(std::string& aside, std::string& reason)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString("yyyyMMdd'T'HHmmss'Z'");
    QString target;
    for (int n = 1;; ++n) {
        target = Q(path_) + ".corrupt-" + stamp + (n > 1 ? QString("-%1").arg(n) : QString());
        if (QFile::exists(target))
            continue;
        QFile file(Q(path_));
        if (file.rename(target))  // never over an existing file
            break;
        if (QFile::exists(target))
            continue;  // taken meanwhile
        reason = S(file.errorString());
        return false;
    }
    aside = S(target);
    // The journal files belong to the damaged file: a fresh library must not
    // take them for its own. Beside the moved file, SQLite still finds them.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        QFile companion(Q(path_) + suffix);
        if (companion.exists() && !companion.rename(target + suffix)) {
            reason = S(companion.errorString());
            return false;
        }
    }
    return true;
}

void RunLibrary::Open(int busyTimeoutMs)
{
    const QFileInfo file(Q(path_));
    const QString folder = file.absolutePath();
    if (!QDir().mkpath(folder)) {
        openMessage_ = Refused(RunError::Kind::NoFolder, path_);
        return;
    }
    // SQLite would wait forever on a FIFO and read a device: only a plain
    // file (or none yet) is a library, its journal files likewise.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        struct stat st {};
        if (::stat((path_ + suffix).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            openMessage_ = Refused(RunError::Kind::NotAPlainFile, path_ + suffix);
            return;
        }
    }
    const bool exists = file.exists();
    const bool folderWritable = QFileInfo(folder).isWritable();
    readOnly_ = exists && (!file.isWritable() || !folderWritable);
    Failure failure;

    auto openForReading = [&]() {
        readOnly_ = true;
        bool ok = Connect(busyTimeoutMs, true, false, failure) && Check(failure);
        if (!ok && (failure.code == kSqliteReadOnly || failure.code == kSqliteCantOpen))
            ok = Connect(busyTimeoutMs, true, true, failure) && Check(failure);
        if (ok)
            ok = Prepare(failure);
        if (!ok) {
            Disconnect();
            openMessage_ = OpenError(failure);
            return;
        }
        open_ = true;
        openMessage_ = ReadOnlyLibraryNotice(path_);
    };

    if (readOnly_) {
        openForReading();
        return;
    }
    if (!exists && !folderWritable) {
        openMessage_ = Refused(RunError::Kind::ReadOnly, path_);
        return;
    }
    // The check reads through a read-only connection first: one that finds
    // damage has then written nothing, neither the file nor its journal (a
    // writing connection would reset a journal it cannot use, and fold the
    // journal into the file when it closes).
    bool ok = Connect(busyTimeoutMs, true, false, failure) && Check(failure);
    const bool damaged =
        !ok && (failure.code == kSqliteNotADatabase || failure.code == kSqliteCorrupt || failure.code == kDamaged);
    if (!damaged && (ok || failure.code == kSqliteReadOnly || failure.code == kSqliteCantOpen)) {
        // Without a check yet when the read-only connection could not start
        // (no file yet, or no shared-memory file it may make).
        const bool checked = ok;
        ok = Connect(busyTimeoutMs, false, false, failure) && (checked || Check(failure));
    }
    if (damaged) {
        const Failure damage = failure;
        Disconnect();
        std::string aside, reason;
        if (!MoveAside(aside, reason)) {
            openMessage_ = OpenError({0, reason});
            return;
        }
        movedAside_ = aside;
        const RunError why = ReadError(damage);
        openMessage_ = RunError{RunError::Head::None, RunError::Kind::None, path_, {}, {},
                                RunError::MovedAside{why.kind, why.reason, aside}};
        ok = Connect(busyTimeoutMs, false, false, failure) && Check(failure);
    }
    if (ok)
        ok = Prepare(failure);
    if (!ok && failure.code == kSqliteReadOnly && movedAside_.empty()) {
        openForReading();  // e.g. a file system mounted read-only
        return;
    }
    if (!ok) {
        Disconnect();
        const std::optional<RunError::MovedAside> moved = openMessage_.movedAside;
        openMessage_ = OpenError(failure);
        openMessage_.movedAside = moved;  // said first
        return;
    }
    open_ = true;
}

}  // namespace ventrolla
