#pragma once
// Hashes recordings on a thread of its own, so the window that asks stays
// responsive while a long recording is read. The hashes go into the
// program's cache (runs/RecordingHash.h); `hashed` tells the window's thread
// (a queued signal) that the cache now knows the file. Requests are taken one
// after another; one already waiting or known is not read again. Destroying
// the worker stops the reading between two pieces and joins the thread.

#include "runs/RecordingHash.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace ventrolla {

class RecordingHashWorker : public QObject {
    Q_OBJECT
public:
    explicit RecordingHashWorker(QObject* parent = nullptr);
    ~RecordingHashWorker() override;

    // Starts hashing `path` unless the cache knows it already (then `hashed`
    // is not sent) or it is waiting or being read.
    void Request(const std::string& path);

signals:
    // The cache knows the file at `path` now (readable or not).
    void hashed(const QString& path);

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> waiting_;
    std::string reading_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace ventrolla
