/*
 * Keeps measured runs and vehicle profiles in one SQLite file through Qt's SQL module, each
 * RunLibrary on its own uniquely named connection. The constructor opens the file: it refuses
 * anything but a plain file, checks it through a read-only connection, and moves a damaged file
 * aside with its journals to start fresh. Prepare then sets WAL and brings the schema forward by
 * the migration steps. Every change goes through Write, which wraps a body in BEGIN IMMEDIATE and
 * COMMIT and turns failures into messages, while reads query directly. Curves are stored as
 * float32 blobs and box texts as JSON; deleting only stamps deleted_at.
 */
#include "runs/RunLibrary.h"

#include "runs/RunMessages.h"
#include "measurement/FileIo.h"
#include "measurement/VisibleText.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <sys/stat.h>

#include <atomic>
#include <bit>
#include <functional>
#include <limits>

#ifndef VENTROLLA_PROGRAM_VERSION
// Without the define the program version is empty, and Keep stores it as it is.
#define VENTROLLA_PROGRAM_VERSION ""
#endif

namespace ventrolla {

// SQLite's primary result code and its text; negative codes are the library's own.
struct RunLibrary::Failure {
    // Positive is a primary SQLite code as PrimaryCode gives it, negative one of the library's
    // constants, and 0 no known code, so the text is shown as it stands.
    int code = 0;
    std::string text;
};

namespace {

// SQLite's primary result codes that decide what the user is told.
constexpr int kSqliteBusy = 5, kSqliteLocked = 6, kSqliteReadOnly = 8, kSqliteCorrupt = 11, kSqliteFull = 13,
              kSqliteCantOpen = 14, kSqliteNotADatabase = 26;
// The library's own.
constexpr int kNewerSchema = -1, kDamaged = -2, kNoRun = -3, kNoVehicle = -4, kNoName = -5, kNothingToRestore = -6;
// The library's own codes are negative, so they never collide with SQLite's, which PrimaryCode
// gives only as positive.
constexpr int kForeignDatabase = -7, kControlInName = -8;

// Each RunLibrary takes the next number, so two libraries in one process never share a Qt
// connection name.
std::atomic<unsigned> connectionCounter{0};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string S(const QString& text)
{
    return text.toStdString();
}

std::string NowUtc()
{
    return S(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
}

// Extended result codes carry the primary code in their low byte: a code of 261 gives 261 & 0xff =
// 5, kSqliteBusy. A missing or non-numeric code gives 0.
int PrimaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && code > 0 ? (code & 0xff) : 0;
}

std::string ErrorText(const QSqlError& error)
{
    // SQLite's own text when the driver gives one, otherwise Qt's combined text.
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return S(text.trimmed());
}

// --- Curves: little-endian IEEE single precision, 4 bytes a sample. The
// program computes its curves in single precision, so this is exact, a
// quarter of JSON's size and read back without parsing.

QVariant CurveBlob(const std::vector<float>& values)
{
    // An empty curve is stored as NULL, which CurveFromBlob reads back as an empty vector.
    if (values.empty())
        return QVariant(QMetaType(QMetaType::QByteArray));  // NULL
    QByteArray bytes(static_cast<qsizetype>(values.size() * 4), '\0');
    for (size_t i = 0; i < values.size(); ++i) {
        // Bytes are written low byte first whatever the host's byte order: 1.0f has bits
        // 0x3F800000 and is stored as 00 00 80 3F.
        const uint32_t bits = std::bit_cast<uint32_t>(values[i]);
        for (int b = 0; b < 4; ++b)
            bytes[static_cast<qsizetype>(i * 4 + b)] = static_cast<char>((bits >> (8 * b)) & 0xff);
    }
    return bytes;
}

std::vector<float> CurveFromBlob(const QVariant& blob)
{
    const QByteArray bytes = blob.toByteArray();
    // Bytes short of a whole sample are ignored, so 10 bytes give 2 samples.
    std::vector<float> values(static_cast<size_t>(bytes.size()) / 4);
    for (size_t i = 0; i < values.size(); ++i) {
        uint32_t bits = 0;
        for (int b = 0; b < 4; ++b)
            bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[static_cast<qsizetype>(i * 4 + b)])) << (8 * b);
        values[i] = std::bit_cast<float>(bits);
    }
    return values;
}

// --- Box texts: JSON text. Kept exactly as typed, readable in any SQLite
// tool, and a box added later needs no new column.

QJsonObject OtherBoxesJson(const std::map<std::string, std::string>& boxes)
{
    QJsonObject json;
    for (const auto& [name, text] : boxes)
        json.insert(Q(name), Q(text));
    return json;
}

std::map<std::string, std::string> OtherBoxesFromJson(const QJsonObject& json)
{
    std::map<std::string, std::string> boxes;
    // A value that is not a string reads back as empty text.
    for (auto it = json.begin(); it != json.end(); ++it)
        boxes[S(it.key())] = S(it.value().toString());
    return boxes;
}

// The vehicle boxes by their names, and the unit.
QJsonObject VehicleJson(const VehicleInputs& v)
{
    // The keys are the boxes' own names and must match the spelling VehicleFromJson reads; the
    // unit is kept by its name.
    return QJsonObject{
        {"txtprev1", Q(v.txtprev1)},     {"txtprev2", Q(v.txtprev2)}, {"r1", Q(v.r1)},
        {"r2", Q(v.r2)},                 {"r3", Q(v.r3)},             {"tvaha", Q(v.tvaha)},
        {"txtteplota", Q(v.txtteplota)}, {"txttlak", Q(v.txttlak)},   {"txtplocha", Q(v.txtplocha)},
        {"txttreni", Q(v.txttreni)},     {"txtztr", Q(v.txtztr)},     {"txtvyska", Q(v.txtvyska)},
        {"unit", QString::fromUtf8(PowerUnitName(v.unit).data(), static_cast<qsizetype>(PowerUnitName(v.unit).size()))},
    };
}

// A box missing from the JSON keeps the struct's default.
void ReadText(const QJsonObject& json, const char* key, std::string& text)
{
    if (json.contains(QLatin1String(key)))
        text = S(json.value(QLatin1String(key)).toString());
}

VehicleInputs VehicleFromJson(const QJsonObject& json)
{
    VehicleInputs v;
    ReadText(json, "txtprev1", v.txtprev1);
    ReadText(json, "txtprev2", v.txtprev2);
    ReadText(json, "r1", v.r1);
    ReadText(json, "r2", v.r2);
    ReadText(json, "r3", v.r3);
    ReadText(json, "tvaha", v.tvaha);
    ReadText(json, "txtteplota", v.txtteplota);
    ReadText(json, "txttlak", v.txttlak);
    ReadText(json, "txtplocha", v.txtplocha);
    ReadText(json, "txttreni", v.txttreni);
    ReadText(json, "txtztr", v.txtztr);
    ReadText(json, "txtvyska", v.txtvyska);
    // A missing or unknown unit name leaves the default unit.
    if (const auto unit = PowerUnitFromName(S(json.value("unit").toString())))
        v.unit = *unit;
    return v;
}

// A maximum read back: NULL was a value that is no number.
double Maximum(const QVariant& value)
{
    return value.isNull() ? std::numeric_limits<double>::quiet_NaN() : value.toDouble();
}

std::string UnitName(PowerUnit unit)
{
    return std::string(PowerUnitName(unit));
}

QByteArray InputsJson(const KeptRun& run)
{
    const CurveInputs& c = run.curve;
    QJsonArray points;
    // Each control point is stored as a two-element array [x, y].
    for (const ChartPoint& p : run.controlPoints)
        points.append(QJsonArray{p.x, p.y});
    const QJsonObject json{
        {"vehicle", VehicleJson(run.vehicle)},
        {"signal", QJsonObject{{"peak", Q(run.signal.peakText)},
                               {"rest", Q(run.signal.restText)},
                               {"samples", Q(run.signal.samplesText)},
                               {"ttl", run.signal.ttl},
                               {"invert", run.signal.invert}}},
        {"pulsesPerRev", Q(run.pulsesPerRevText)},
        {"curve", QJsonObject{{"startMarkerLeft", c.startMarkerLeft},
                              {"endMarkerLeft", c.endMarkerLeft},
                              {"expert", c.expert},
                              {"points", Q(c.pointsText)},
                              {"method", Q(std::string(FitMethodName(c.method)))},
                              {"pointCount", c.pointCount},
                              {"chartLeft", c.chart.leftTwips},
                              {"chartWidth", c.chart.widthTwips},
                              {"scaleWidth", c.chart.scaleWidth},
                              {"scaleHeight", c.chart.scaleHeight}}},
        {"controlPoints", points},
        {"other", OtherBoxesJson(run.otherBoxes)},
    };
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

void ReadInputs(const QByteArray& text, KeptRun& run)
{
    // Malformed JSON gives an empty object. Every fallback below is the field's current value, so
    // a missing key keeps the default of the KeptRun passed in.
    const QJsonObject json = QJsonDocument::fromJson(text).object();
    run.vehicle = VehicleFromJson(json.value("vehicle").toObject());
    const QJsonObject signal = json.value("signal").toObject();
    ReadText(signal, "peak", run.signal.peakText);
    ReadText(signal, "rest", run.signal.restText);
    ReadText(signal, "samples", run.signal.samplesText);
    run.signal.ttl = signal.value("ttl").toBool(run.signal.ttl);
    run.signal.invert = signal.value("invert").toBool(run.signal.invert);
    ReadText(json, "pulsesPerRev", run.pulsesPerRevText);
    const QJsonObject curve = json.value("curve").toObject();
    CurveInputs& c = run.curve;
    c.startMarkerLeft = curve.value("startMarkerLeft").toDouble(c.startMarkerLeft);
    c.endMarkerLeft = curve.value("endMarkerLeft").toDouble(c.endMarkerLeft);
    c.expert = curve.value("expert").toBool(c.expert);
    ReadText(curve, "points", c.pointsText);
    if (const auto method = FitMethodFromName(S(curve.value("method").toString())))
        c.method = *method;
    c.pointCount = static_cast<int16_t>(curve.value("pointCount").toInt(c.pointCount));
    c.chart.leftTwips = curve.value("chartLeft").toDouble(c.chart.leftTwips);
    c.chart.widthTwips = curve.value("chartWidth").toDouble(c.chart.widthTwips);
    c.chart.scaleWidth = curve.value("scaleWidth").toDouble(c.chart.scaleWidth);
    c.chart.scaleHeight = curve.value("scaleHeight").toDouble(c.chart.scaleHeight);
    run.controlPoints.clear();
    for (const QJsonValue& point : json.value("controlPoints").toArray()) {
        const QJsonArray xy = point.toArray();
        // A point array shorter than two gives an undefined value, read as 0, for the missing
        // coordinate.
        run.controlPoints.push_back({xy.at(0).toDouble(), xy.at(1).toDouble()});
    }
    run.otherBoxes = OtherBoxesFromJson(json.value("other").toObject());
}

// Only what belongs to the car (see VehicleProfile): no air, no humidity.
std::map<std::string, std::string> CarBoxes(const std::map<std::string, std::string>& boxes)
{
    std::map<std::string, std::string> car;
    // Any key IsCarBox rejects is dropped.
    for (const auto& [name, text] : boxes)
        if (IsCarBox(name))
            car[name] = text;
    return car;
}

QByteArray VehicleProfileJson(const VehicleProfile& profile)
{
    QJsonObject json = VehicleJson(profile.vehicle);
    // The air boxes are removed, so a profile never carries one day's temperature or pressure.
    json.remove("txtteplota");
    json.remove("txttlak");
    json.insert("pulsesPerRev", Q(profile.pulsesPerRevText));
    json.insert("other", OtherBoxesJson(CarBoxes(profile.otherBoxes)));
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// --- Schema. Step n brings a library of version n to version n + 1; a new
// version appends a step and raises kRunLibrarySchemaVersion.
const std::vector<std::vector<const char*>>& MigrationSteps()
{
    // Index n holds the statements that bring version n to n + 1. Prepare runs them in one
    // transaction, so a failed step leaves the file at its old version.
    static const std::vector<std::vector<const char*>> steps = {
        // 0 -> 1
        {
            "CREATE TABLE runs ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"  // ids of deleted runs are never given again
            " name TEXT NOT NULL,"
            " note TEXT NOT NULL DEFAULT '',"
            " kept_at TEXT NOT NULL,"
            " recording_path TEXT NOT NULL DEFAULT '',"
            " recording_sha256 TEXT NOT NULL DEFAULT '',"
            " vehicle_name TEXT NOT NULL DEFAULT '',"
            " inputs TEXT NOT NULL DEFAULT '{}',"  // JSON: every box text, markers, Expert, control points
            " model TEXT NOT NULL DEFAULT '',"
            " correction TEXT NOT NULL DEFAULT '',"
            " unit TEXT NOT NULL DEFAULT '',"
            " max_power REAL,"  // NULL for a maximum that is no number (SQLite keeps no NaN)
            " max_power_rpm REAL,"
            " max_torque REAL,"
            " max_torque_rpm REAL,"
            " program_version TEXT NOT NULL DEFAULT '',"
            " deleted_at TEXT"  // set while the run waits, deleted, for a restore or for emptying
            ")",
            "CREATE INDEX runs_by_time ON runs(deleted_at, kept_at)",
            "CREATE TABLE run_curves ("
            " run_id INTEGER PRIMARY KEY REFERENCES runs(id) ON DELETE CASCADE,"
            " rpm BLOB, power BLOB, torque BLOB,"  // little-endian float32 each
            " power_low BLOB, power_high BLOB, torque_low BLOB, torque_high BLOB, wheel_power BLOB"
            ")",
            "CREATE TABLE vehicles ("
            " name TEXT PRIMARY KEY,"
            " boxes TEXT NOT NULL,"  // JSON
            " saved_at TEXT NOT NULL"
            ")",
        },
    };
    return steps;
}

}  // namespace

std::string DefaultRunLibraryPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Empty when Qt knows no writable data folder; the constructor then reports that there is no
    // folder.
    return data.isEmpty() ? std::string() : S(data + "/Ventrolla/runs.sqlite");
}

void ProtectRunLibraryFromOutputs(const std::string& path)
{
    if (path.empty())
        return;
    // The SQLite file together with the journal files it may create beside it.
    ProtectFromOutputs({path, path + "-wal", path + "-shm", path + "-journal"});
}

// The path is made absolute once, so messages and the files moved aside name the same place
// wherever the working folder later is.
RunLibrary::RunLibrary(const std::string& path, int busyTimeoutMs)
    : path_(path.empty() ? std::string() : S(QFileInfo(Q(path)).absoluteFilePath())),
      connection_("ventrolla-runs-" + std::to_string(++connectionCounter))
{
    if (path_.empty())  // no data folder known (no home folder)
        openMessage_ = RunMessage(kLibraryCannotOpen, path_, kReasonNoFolder);
    else
        Open(busyTimeoutMs);
}

RunLibrary::~RunLibrary()
{
    Disconnect();
}

// The QSqlDatabase handle lives in its own block so that it is gone before removeDatabase, which
// expects no handle to the connection to remain.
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
    // Any earlier connection under this name is closed first, so Open can try again with other
    // options.
    Disconnect();
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", Q(connection_));
    if (!db.isValid()) {
        failure = {0, ErrorText(db.lastError())};
        return false;
    }
    // With the busy timeout, SQLite waits up to that many milliseconds for another program's lock
    // before failing with BUSY.
    QStringList options{QString("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs)};
    if (readOnly)
        options << "QSQLITE_OPEN_READONLY";
    if (immutable) {
        // A read-only WAL library whose shared-memory file cannot be made:
        // read it as a file nobody changes meanwhile.
        options << "QSQLITE_OPEN_URI";
        // With immutable=1, SQLite neither locks nor creates the shared-memory file. The option
        // needs the URI form, hence the percent-encoded file URL.
        db.setDatabaseName(QUrl::fromLocalFile(Q(path_)).toString(QUrl::FullyEncoded) + "?immutable=1");
    } else {
        db.setDatabaseName(Q(path_));
    }
    db.setConnectOptions(options.join(';'));
    if (!db.open()) {
        failure = {PrimaryCode(db.lastError()), ErrorText(db.lastError())};
        return false;
    }
    return true;
}

bool RunLibrary::Check(Failure& failure)
{
    QSqlQuery query(QSqlDatabase::database(Q(connection_), false));
    // quick_check returns a single row "ok", or rows that describe damage; only the first problem
    // row is kept for the message.
    if (!query.exec("PRAGMA quick_check")) {
        failure = {PrimaryCode(query.lastError()), ErrorText(query.lastError())};
        return false;
    }
    std::string problem;
    while (query.next()) {
        const QString row = query.value(0).toString();
        if (row != "ok" && problem.empty())
            problem = S(row);
    }
    // An error while stepping through the rows is a read failure, not damage.
    if (query.lastError().isValid()) {
        failure = {PrimaryCode(query.lastError()), ErrorText(query.lastError())};
        return false;
    }
    if (!problem.empty()) {
        // kDamaged makes Open treat the file as damaged and move it aside.
        failure = {kDamaged, std::string(kReasonDamaged) + ": " + problem};
        return false;
    }
    return true;
}

bool RunLibrary::Prepare(Failure& failure)
{
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    QSqlQuery query(db);
    auto fail = [&] {
        failure = {PrimaryCode(query.lastError()), ErrorText(query.lastError())};
        return false;
    };
    auto version = [&](int& v) {
        if (!query.exec("PRAGMA user_version") || !query.next())
            return false;
        v = query.value(0).toInt();
        query.finish();
        return true;
    };
    int current = 0;
    if (readOnly_) {
        if (!version(current))
            return fail();
    } else {
        // Only a writable library is switched to WAL and full sync. Foreign keys are turned on so
        // that deleting a run also deletes its run_curves row through the cascade.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
            if (!query.exec(pragma))
                return fail();
            query.finish();
        }
        if (!version(current))
            return fail();
        if (current < kRunLibrarySchemaVersion) {
            // Another program may be bringing the same file forward: look again inside the transaction.
            if (!query.exec("BEGIN IMMEDIATE") || !version(current))
                return fail();
            // Tables without the version: another program's database, which
            // must not get the library's tables added.
            if (current == 0 && (!query.exec("SELECT count(*) FROM sqlite_master") || !query.next() ||
                                 query.value(0).toInt() != 0)) {
                // `read` is true when the count was read and was not 0, meaning another program's
                // tables are there; otherwise the query itself failed.
                const bool read = !query.lastError().isValid();
                const Failure f = read ? Failure{kForeignDatabase, std::string(kReasonForeignDatabase)}
                                       : Failure{PrimaryCode(query.lastError()), ErrorText(query.lastError())};
                query.finish();
                // Rolled back, so the other program's file is left untouched.
                QSqlQuery(db).exec("ROLLBACK");
                failure = f;
                return false;
            }
            query.finish();
            const auto& steps = MigrationSteps();
            // If kRunLibrarySchemaVersion is 1, a file at version 0 runs step 0 only. A file that
            // another program already brought to that version while this one waited for the lock
            // runs none.
            for (int step = current; step < kRunLibrarySchemaVersion; ++step) {
                for (const char* statement : steps[static_cast<size_t>(step)]) {
                    if (!query.exec(statement)) {
                        const Failure f{PrimaryCode(query.lastError()), ErrorText(query.lastError())};
                        QSqlQuery(db).exec("ROLLBACK");
                        failure = f;
                        return false;
                    }
                }
            }
            // Only when steps ran. The version is raised in the same transaction, so the tables
            // and the version are committed together.
            if (current < kRunLibrarySchemaVersion &&
                !query.exec(QString("PRAGMA user_version=%1").arg(kRunLibrarySchemaVersion))) {
                const Failure f{PrimaryCode(query.lastError()), ErrorText(query.lastError())};
                QSqlQuery(db).exec("ROLLBACK");
                failure = f;
                return false;
            }
            if (!query.exec("COMMIT")) {
                const Failure f{PrimaryCode(query.lastError()), ErrorText(query.lastError())};
                QSqlQuery(db).exec("ROLLBACK");
                failure = f;
                return false;
            }
            // `current` is now at least the program's version; a newer one stays as it was read,
            // for the check below.
            current = std::max(current, kRunLibrarySchemaVersion);
        }
    }
    // A file from a newer program is refused, not read with a schema this code does not know.
    if (current > kRunLibrarySchemaVersion) {
        failure = {kNewerSchema, std::string(kReasonNewerProgram)};
        return false;
    }
    if (current < kRunLibrarySchemaVersion) {  // read-only and never made: nothing to read
        failure = {kSqliteReadOnly, std::string(kReasonReadOnly)};
        return false;
    }
    return true;
}

bool RunLibrary::MoveAside(std::string& aside, std::string& reason)
{
    // The stamp names the move: the file becomes "<path>.corrupt-<stamp>", then "-2", "-3" and so
    // on while a name is taken.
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
        // By then the main file has already been moved; on a companion's failure the caller gets
        // the reason and opens nothing.
        if (companion.exists() && !companion.rename(target + suffix)) {
            reason = S(companion.errorString());
            return false;
        }
    }
    return true;
}

// Turns a failure into the reason of a read message; a code without its own reason shows SQLite's
// or the system's text as it is.
std::string RunLibrary::ReadMessage(const Failure& failure) const
{
    std::string reason;
    switch (failure.code) {
        case kSqliteBusy:
        case kSqliteLocked: reason = kReasonLocked; break;
        case kSqliteNotADatabase: reason = kReasonNotADatabase; break;
        case kSqliteReadOnly: reason = kReasonReadOnly; break;
        case kNewerSchema: reason = kReasonNewerProgram; break;
        case kNoRun: reason = std::string(kReasonNoRun) + ": " + failure.text; break;
        case kNoVehicle: reason = std::string(kReasonNoVehicle) + ": \"" + failure.text + "\""; break;
        default: reason = failure.text;
    }
    return RunMessage(kLibraryCannotRead, path_, reason);
}

// Like ReadMessage but for changes, adding the reasons only a write can meet: a full disk, a
// missing or bad name, nothing to restore.
std::string RunLibrary::WriteMessage(const Failure& failure) const
{
    std::string reason;
    switch (failure.code) {
        case kSqliteBusy:
        case kSqliteLocked: reason = kReasonLocked; break;
        case kSqliteFull: reason = kReasonDiskFull; break;
        case kSqliteReadOnly: reason = kReasonReadOnly; break;
        case kNoRun: reason = std::string(kReasonNoRun) + ": " + failure.text; break;
        case kNoVehicle: reason = std::string(kReasonNoVehicle) + ": \"" + failure.text + "\""; break;
        case kNoName: reason = kReasonNoName; break;
        case kControlInName: reason = kReasonControlInName; break;
        case kNothingToRestore:
            reason = std::string(kReasonNothingToRestore) + (failure.text.empty() ? "" : ": " + failure.text);
            break;
        default: reason = failure.text;
    }
    return RunMessage(kLibraryCannotWrite, path_, reason);
}

void RunLibrary::Open(int busyTimeoutMs)
{
    const QFileInfo file(Q(path_));
    const QString folder = file.absolutePath();
    // The folder is created when missing; one that cannot be made leaves the library closed.
    if (!QDir().mkpath(folder)) {
        openMessage_ = RunMessage(kLibraryCannotOpen, path_, kReasonNoFolder);
        return;
    }
    // SQLite would wait forever on a FIFO and read a device: only a plain
    // file (or none yet) is a library, its journal files likewise.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        struct stat st {};
        if (::stat((path_ + suffix).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            openMessage_ = RunMessage(kLibraryCannotOpen, path_ + suffix, kReasonNotAPlainFile);
            return;
        }
    }
    const bool exists = file.exists();
    const bool folderWritable = QFileInfo(folder).isWritable();
    // Read-only applies only to an existing file; a file not yet made is created later if the
    // folder allows it.
    readOnly_ = exists && (!file.isWritable() || !folderWritable);
    Failure failure;

    auto openMessage = [&](const Failure& f) {
        const std::string read = ReadMessage(f);
        // Takes the reason part of a read message, the text after the first "\": ", and puts it
        // under the cannot-open head.
        return RunMessage(kLibraryCannotOpen, path_, read.substr(read.find("\": ") + 3));
    };
    auto openForReading = [&]() {
        readOnly_ = true;
        // Tried again as immutable when SQLite cannot open, or cannot create, what plain reading
        // needs.
        bool ok = Connect(busyTimeoutMs, true, false, failure) && Check(failure);
        if (!ok && (failure.code == kSqliteReadOnly || failure.code == kSqliteCantOpen))
            ok = Connect(busyTimeoutMs, true, true, failure) && Check(failure);
        if (ok)
            ok = Prepare(failure);
        if (!ok) {
            Disconnect();
            openMessage_ = openMessage(failure);
            return;
        }
        open_ = true;
        // Opened, but with a notice that runs cannot be kept here.
        openMessage_ = RunMessage(kLibraryReadOnly, path_, kRunsCannotBeKept);
    };

    if (readOnly_) {
        openForReading();
        return;
    }
    if (!exists && !folderWritable) {
        // A new file cannot be made in a folder that cannot be written.
        openMessage_ = RunMessage(kLibraryCannotOpen, path_, kReasonReadOnly);
        return;
    }
    // The check reads through a read-only connection first: one that finds
    // damage has then written nothing, neither the file nor its journal (a
    // writing connection would reset a journal it cannot use, and fold the
    // journal into the file when it closes).
    bool ok = Connect(busyTimeoutMs, true, false, failure) && Check(failure);
    // Only not-a-database, corrupt, and a failed quick_check count as damage; a busy or locked
    // file does not and is never moved aside.
    const bool damaged =
        !ok && (failure.code == kSqliteNotADatabase || failure.code == kSqliteCorrupt || failure.code == kDamaged);
    if (!damaged && (ok || failure.code == kSqliteReadOnly || failure.code == kSqliteCantOpen)) {
        // Without a check yet when the read-only connection could not start
        // (no file yet, or no shared-memory file it may make).
        const bool checked = ok;
        // For a missing file the read-only connection fails with CANTOPEN, so the writing
        // connection creates the file and runs the check itself.
        ok = Connect(busyTimeoutMs, false, false, failure) && (checked || Check(failure));
    }
    if (damaged) {
        const Failure damage = failure;
        Disconnect();
        std::string aside, reason;
        if (!MoveAside(aside, reason)) {
            openMessage_ = RunMessage(kLibraryCannotOpen, path_, reason);
            return;
        }
        movedAside_ = aside;
        const std::string read = ReadMessage(damage);
        openMessage_ = RunMessage(kLibraryWasCorrupt, path_, read.substr(read.find("\": ") + 3)) + ". " +
                       std::string(kMovedAsideAs) + " \"" + aside + "\", " + std::string(kFreshLibrary) + ".";
        // The fresh library at the old path is opened and checked like any other.
        ok = Connect(busyTimeoutMs, false, false, failure) && Check(failure);
    }
    if (ok)
        ok = Prepare(failure);
    // A read-only failure falls back to reading only, except after a move aside, whose message
    // must stay.
    if (!ok && failure.code == kSqliteReadOnly && movedAside_.empty()) {
        openForReading();  // e.g. a file system mounted read-only
        return;
    }
    if (!ok) {
        Disconnect();
        const std::string moved = openMessage_;
        openMessage_ = openMessage(failure);
        // The move-aside message comes first, then why the fresh library could not open either.
        if (!moved.empty())
            openMessage_ = moved + " " + openMessage_;
        return;
    }
    open_ = true;
}

// Always false, so a caller can return it directly, with the open message as the error.
bool RunLibrary::Unavailable(std::string& error) const
{
    error = openMessage_;
    return false;
}

// Runs `body` in one BEGIN IMMEDIATE transaction, which takes the write lock at the start, so a
// busy library fails before any change rather than midway. The body fills `failure`; its failure,
// or a failed COMMIT, rolls back and becomes a write message.
template <typename Body>
bool RunLibrary::Write(Body&& body, std::string& error)
{
    if (!open_)
        return Unavailable(error);
    if (readOnly_) {
        error = RunMessage(kLibraryCannotWrite, path_, kReasonReadOnly);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    Failure failure;
    {
        QSqlQuery begin(db);
        if (!begin.exec("BEGIN IMMEDIATE")) {
            error = WriteMessage({PrimaryCode(begin.lastError()), ErrorText(begin.lastError())});
            return false;
        }
    }
    bool ok = body(db, failure);
    if (ok) {
        QSqlQuery commit(db);
        ok = commit.exec("COMMIT");
        if (!ok)
            failure = {PrimaryCode(commit.lastError()), ErrorText(commit.lastError())};
    }
    if (!ok) {
        QSqlQuery(db).exec("ROLLBACK");  // SQLite may have rolled back already
        error = WriteMessage(failure);
    }
    return ok;
}

namespace {

// Runs a prepared query and records its code and text on failure; the statement's name is used
// when SQLite gives no text, so the message is never empty.
bool Exec(QSqlQuery& query, std::string_view failureText, int& code, std::string& text)
{
    if (query.exec())
        return true;
    code = PrimaryCode(query.lastError());
    text = ErrorText(query.lastError());
    if (text.empty())
        text = failureText;
    return false;
}

}  // namespace

bool RunLibrary::Keep(KeptRun& run, std::string& error)
{
    // Names are checked before the library is touched: an empty name gives kNoName, control
    // characters give kControlInName.
    if (run.name.empty() || HasControlCharacters(run.name)) {
        error = WriteMessage({run.name.empty() ? kNoName : kControlInName, {}});
        return false;
    }
    // Works on a copy: `run` gets the filled time, version and id only when the transaction
    // commits.
    KeptRun kept = run;
    if (kept.keptAt.empty())
        kept.keptAt = NowUtc();
    if (kept.programVersion.empty())
        kept.programVersion = VENTROLLA_PROGRAM_VERSION;
    int64_t id = 0;
    const bool ok = Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery insert(db);
            insert.prepare(
                "INSERT INTO runs (name, note, kept_at, recording_path, recording_sha256, vehicle_name, inputs,"
                " model, correction, unit, max_power, max_power_rpm, max_torque, max_torque_rpm, program_version)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (const QVariant& value :
                 {QVariant(Q(kept.name)), QVariant(Q(kept.note)), QVariant(Q(kept.keptAt)),
                  QVariant(Q(kept.recordingPath)), QVariant(Q(kept.recordingSha256)), QVariant(Q(kept.vehicleName)),
                  QVariant(QString::fromUtf8(InputsJson(kept))), QVariant(Q(kept.model)),
                  QVariant(Q(kept.correction)), QVariant(Q(UnitName(kept.vehicle.unit))), QVariant(kept.maxPower),
                  QVariant(kept.maxPowerRpm), QVariant(kept.maxTorque), QVariant(kept.maxTorqueRpm),
                  QVariant(Q(kept.programVersion))})
                insert.addBindValue(value);
            if (!Exec(insert, "INSERT", f.code, f.text))
                return false;
            // The new id links the curves row inside the same transaction, so a run is never kept
            // without its curves.
            id = insert.lastInsertId().toLongLong();
            QSqlQuery curves(db);
            curves.prepare(
                "INSERT INTO run_curves (run_id, rpm, power, torque, power_low, power_high, torque_low,"
                " torque_high, wheel_power) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
            const RunCurves& c = kept.curves;
            // The id first, then the eight curves in the column order of the INSERT.
            curves.addBindValue(QVariant(static_cast<qlonglong>(id)));
            for (const auto* values : {&c.rpm, &c.power, &c.torque, &c.powerLow, &c.powerHigh, &c.torqueLow,
                                       &c.torqueHigh, &c.wheelPower})
                curves.addBindValue(CurveBlob(*values));
            return Exec(curves, "INSERT", f.code, f.text);
        },
        error);
    if (!ok)
        return false;
    run = std::move(kept);
    run.id = id;
    return true;
}

bool RunLibrary::List(std::vector<RunSummary>& runs, std::string& error) const
{
    return ListRuns(false, runs, error);
}

bool RunLibrary::ListDeleted(std::vector<RunSummary>& runs, std::string& error) const
{
    return ListRuns(true, runs, error);
}

bool RunLibrary::ListRuns(bool deleted, std::vector<RunSummary>& runs, std::string& error) const
{
    runs.clear();
    if (!open_)
        return Unavailable(error);
    QSqlQuery query(QSqlDatabase::database(Q(connection_), false));
    // Forward-only: the rows are read once in order, which spares Qt's row cache.
    query.setForwardOnly(true);
    const QString select = "SELECT id, name, note, vehicle_name, kept_at, model, correction, unit, max_power,"
                           " max_power_rpm, max_torque, max_torque_rpm, deleted_at FROM runs ";
    // Deleted runs are listed by newest deletion, the others by newest keeping; the id breaks ties
    // between equal times.
    if (!query.exec(select + (deleted ? "WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC, id DESC"
                                      : "WHERE deleted_at IS NULL ORDER BY kept_at DESC, id DESC"))) {
        error = ReadMessage({PrimaryCode(query.lastError()), ErrorText(query.lastError())});
        return false;
    }
    while (query.next()) {
        RunSummary r;
        r.id = query.value(0).toLongLong();
        r.name = S(query.value(1).toString());
        r.note = S(query.value(2).toString());
        r.vehicleName = S(query.value(3).toString());
        r.keptAt = S(query.value(4).toString());
        r.model = S(query.value(5).toString());
        r.correction = S(query.value(6).toString());
        r.unit = S(query.value(7).toString());
        // NULL maxima come back as NaN.
        r.maxPower = Maximum(query.value(8));
        r.maxPowerRpm = Maximum(query.value(9));
        r.maxTorque = Maximum(query.value(10));
        r.maxTorqueRpm = Maximum(query.value(11));
        if (deleted)
            r.deletedAt = S(query.value(12).toString());
        runs.push_back(std::move(r));
    }
    // An error while stepping leaves no partial list.
    if (query.lastError().isValid()) {
        error = ReadMessage({PrimaryCode(query.lastError()), ErrorText(query.lastError())});
        runs.clear();
        return false;
    }
    return true;
}

bool RunLibrary::Get(int64_t id, KeptRun& run, std::string& error) const
{
    if (!open_)
        return Unavailable(error);
    QSqlQuery query(QSqlDatabase::database(Q(connection_), false));
    query.setForwardOnly(true);
    // With the LEFT JOIN, a run without a curves row still loads with empty curves. A deleted run
    // is not found.
    query.prepare(
        "SELECT r.name, r.note, r.kept_at, r.recording_path, r.recording_sha256, r.vehicle_name, r.inputs,"
        " r.model, r.correction, r.max_power, r.max_power_rpm, r.max_torque, r.max_torque_rpm, r.program_version,"
        " c.rpm, c.power, c.torque, c.power_low, c.power_high, c.torque_low, c.torque_high, c.wheel_power"
        " FROM runs r LEFT JOIN run_curves c ON c.run_id = r.id WHERE r.id = ? AND r.deleted_at IS NULL");
    query.addBindValue(QVariant(static_cast<qlonglong>(id)));
    if (!query.exec()) {
        error = ReadMessage({PrimaryCode(query.lastError()), ErrorText(query.lastError())});
        return false;
    }
    // No row and no error means there is no such run, or it is deleted: kNoRun with its number.
    if (!query.next()) {
        error = ReadMessage(query.lastError().isValid()
                                ? Failure{PrimaryCode(query.lastError()), ErrorText(query.lastError())}
                                : Failure{kNoRun, std::to_string(id)});
        return false;
    }
    KeptRun r;
    r.id = id;
    r.name = S(query.value(0).toString());
    r.note = S(query.value(1).toString());
    r.keptAt = S(query.value(2).toString());
    r.recordingPath = S(query.value(3).toString());
    r.recordingSha256 = S(query.value(4).toString());
    r.vehicleName = S(query.value(5).toString());
    // Fills the vehicle, signal, curve inputs, control points and other boxes from the stored
    // JSON.
    ReadInputs(query.value(6).toString().toUtf8(), r);
    r.model = S(query.value(7).toString());
    r.correction = S(query.value(8).toString());
    r.maxPower = Maximum(query.value(9));
    r.maxPowerRpm = Maximum(query.value(10));
    r.maxTorque = Maximum(query.value(11));
    r.maxTorqueRpm = Maximum(query.value(12));
    r.programVersion = S(query.value(13).toString());
    RunCurves& c = r.curves;
    // The curves start at column 14, in the order they were selected.
    int column = 14;
    for (auto* values : {&c.rpm, &c.power, &c.torque, &c.powerLow, &c.powerHigh, &c.torqueLow, &c.torqueHigh,
                         &c.wheelPower})
        *values = CurveFromBlob(query.value(column++));
    run = std::move(r);
    return true;
}

namespace {

// Sets one text column of a run not deleted; false (kNoRun) when there is none.
bool UpdateRunText(QSqlDatabase& db, const char* column, int64_t id, const std::string& text, int& code,
                   std::string& failureText)
{
    QSqlQuery query(db);
    // The column name is put into the statement text rather than bound; Rename and SetNote pass
    // only fixed names.
    query.prepare(QString("UPDATE runs SET %1 = ? WHERE id = ? AND deleted_at IS NULL").arg(column));
    query.addBindValue(Q(text));
    query.addBindValue(QVariant(static_cast<qlonglong>(id)));
    if (!Exec(query, "UPDATE", code, failureText))
        return false;
    // No row changed means the run is missing or deleted.
    if (query.numRowsAffected() < 1) {
        code = kNoRun;
        failureText = std::to_string(id);
        return false;
    }
    return true;
}

}  // namespace

// The same name rules as Keep.
bool RunLibrary::Rename(int64_t id, const std::string& name, std::string& error)
{
    if (name.empty() || HasControlCharacters(name)) {
        error = WriteMessage({name.empty() ? kNoName : kControlInName, {}});
        return false;
    }
    return Write([&](QSqlDatabase& db, Failure& f) { return UpdateRunText(db, "name", id, name, f.code, f.text); },
                 error);
}

// A note may be empty or hold anything, so it gets no checks.
bool RunLibrary::SetNote(int64_t id, const std::string& note, std::string& error)
{
    return Write([&](QSqlDatabase& db, Failure& f) { return UpdateRunText(db, "note", id, note, f.code, f.text); },
                 error);
}

bool RunLibrary::Delete(int64_t id, std::string& error)
{
    return Write(
        [&](QSqlDatabase& db, Failure& f) {
            // Checking inside the transaction tells a missing run from a failure, and a run
            // already deleted is not stamped a second time.
            QSqlQuery exists(db);
            exists.prepare("SELECT 1 FROM runs WHERE id = ? AND deleted_at IS NULL");
            exists.addBindValue(QVariant(static_cast<qlonglong>(id)));
            if (!Exec(exists, "SELECT", f.code, f.text))
                return false;
            if (!exists.next()) {
                f = {kNoRun, std::to_string(id)};
                return false;
            }
            exists.finish();
            QSqlQuery mark(db);
            mark.prepare("UPDATE runs SET deleted_at = ? WHERE id = ?");
            // To the millisecond: undo finds the run deleted last even among quick deletes.
            mark.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
            mark.addBindValue(QVariant(static_cast<qlonglong>(id)));
            return Exec(mark, "UPDATE", f.code, f.text);
        },
        error);
}

bool RunLibrary::UndoDelete(int64_t& restoredId, std::string& error)
{
    int64_t id = 0;
    const bool ok = Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery waiting(db);
            // The run deleted last, by its millisecond stamp and then by id.
            waiting.prepare("SELECT id FROM runs WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC, id DESC");
            if (!Exec(waiting, "SELECT", f.code, f.text))
                return false;
            if (!waiting.next()) {
                // kNothingToRestore with empty text, so the message names no run, as for undo.
                f = {kNothingToRestore, {}};
                return false;
            }
            id = waiting.value(0).toLongLong();
            waiting.finish();
            QSqlQuery restore(db);
            restore.prepare("UPDATE runs SET deleted_at = NULL WHERE id = ?");
            restore.addBindValue(QVariant(static_cast<qlonglong>(id)));
            return Exec(restore, "UPDATE", f.code, f.text);
        },
        error);
    if (ok)
        restoredId = id;
    return ok;
}

bool RunLibrary::Restore(int64_t id, std::string& error)
{
    return Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery restore(db);
            // Only a deleted run is restored; a live or missing one gives kNothingToRestore with
            // its number.
            restore.prepare("UPDATE runs SET deleted_at = NULL WHERE id = ? AND deleted_at IS NOT NULL");
            restore.addBindValue(QVariant(static_cast<qlonglong>(id)));
            if (!Exec(restore, "UPDATE", f.code, f.text))
                return false;
            if (restore.numRowsAffected() < 1) {
                f = {kNothingToRestore, std::to_string(id)};
                return false;
            }
            return true;
        },
        error);
}

bool RunLibrary::EmptyDeleted(int& removed, std::string& error)
{
    int count = 0;
    const bool ok = Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery purge(db);
            purge.prepare("DELETE FROM runs WHERE deleted_at IS NOT NULL");  // the curves go with them
            if (!Exec(purge, "DELETE", f.code, f.text))
                return false;
            // Counts the runs only; the curves rows removed by the foreign-key cascade are not
            // counted.
            count = purge.numRowsAffected();
            return true;
        },
        error);
    // `removed` is set only on success.
    if (ok)
        removed = count;
    return ok;
}

bool RunLibrary::SaveVehicle(VehicleProfile& profile, std::string& error)
{
    if (profile.name.empty() || HasControlCharacters(profile.name)) {
        error = WriteMessage({profile.name.empty() ? kNoName : kControlInName, {}});
        return false;
    }
    // The time is taken once, before the write, and given back only when the write committed.
    const std::string savedAt = NowUtc();
    const bool ok = Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery save(db);
            // INSERT OR REPLACE replaces a profile of the same name whole, both its boxes and its
            // time.
            save.prepare("INSERT OR REPLACE INTO vehicles (name, boxes, saved_at) VALUES (?, ?, ?)");
            save.addBindValue(Q(profile.name));
            save.addBindValue(QString::fromUtf8(VehicleProfileJson(profile)));
            save.addBindValue(Q(savedAt));
            return Exec(save, "INSERT", f.code, f.text);
        },
        error);
    if (ok)
        profile.savedAt = savedAt;
    return ok;
}

namespace {

// Expects the columns name, boxes and saved_at in that order, as ListVehicles and GetVehicle
// select them.
VehicleProfile ProfileFromRow(const QSqlQuery& query)
{
    VehicleProfile p;
    p.name = S(query.value(0).toString());
    const QJsonObject json = QJsonDocument::fromJson(query.value(1).toString().toUtf8()).object();
    p.vehicle = VehicleFromJson(json);
    // A profile kept by an earlier version may still hold the air: it is not the car's.
    const VehicleInputs defaults;
    p.vehicle.txtteplota = defaults.txtteplota;
    p.vehicle.txttlak = defaults.txttlak;
    // A profile stored without pulsesPerRev keeps the text empty, which loading takes as "leave
    // the box as it is".
    ReadText(json, "pulsesPerRev", p.pulsesPerRevText);
    // Only car boxes are read back, whatever the stored JSON holds.
    p.otherBoxes = CarBoxes(OtherBoxesFromJson(json.value("other").toObject()));
    p.savedAt = S(query.value(2).toString());
    return p;
}

}  // namespace

bool RunLibrary::ListVehicles(std::vector<VehicleProfile>& profiles, std::string& error) const
{
    profiles.clear();
    if (!open_)
        return Unavailable(error);
    QSqlQuery query(QSqlDatabase::database(Q(connection_), false));
    query.setForwardOnly(true);
    // Ordered by name for the list.
    if (!query.exec("SELECT name, boxes, saved_at FROM vehicles ORDER BY name")) {
        error = ReadMessage({PrimaryCode(query.lastError()), ErrorText(query.lastError())});
        return false;
    }
    while (query.next())
        profiles.push_back(ProfileFromRow(query));
    if (query.lastError().isValid()) {
        error = ReadMessage({PrimaryCode(query.lastError()), ErrorText(query.lastError())});
        profiles.clear();
        return false;
    }
    return true;
}

bool RunLibrary::GetVehicle(const std::string& name, VehicleProfile& profile, std::string& error) const
{
    if (!open_)
        return Unavailable(error);
    QSqlQuery query(QSqlDatabase::database(Q(connection_), false));
    query.setForwardOnly(true);
    query.prepare("SELECT name, boxes, saved_at FROM vehicles WHERE name = ?");
    query.addBindValue(Q(name));
    if (!query.exec()) {
        error = ReadMessage({PrimaryCode(query.lastError()), ErrorText(query.lastError())});
        return false;
    }
    if (!query.next()) {
        error = ReadMessage(query.lastError().isValid()
                                ? Failure{PrimaryCode(query.lastError()), ErrorText(query.lastError())}
                                : Failure{kNoVehicle, name});
        return false;
    }
    profile = ProfileFromRow(query);
    return true;
}

bool RunLibrary::DeleteVehicle(const std::string& name, std::string& error)
{
    return Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery remove(db);
            remove.prepare("DELETE FROM vehicles WHERE name = ?");
            remove.addBindValue(Q(name));
            if (!Exec(remove, "DELETE", f.code, f.text))
                return false;
            // No row removed: there is no profile of that name.
            if (remove.numRowsAffected() < 1) {
                f = {kNoVehicle, name};
                return false;
            }
            return true;
        },
        error);
}

}  // namespace ventrolla
