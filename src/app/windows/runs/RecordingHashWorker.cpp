/*
 * Hashes recordings one at a time on a background thread fed by Request's queue, and emits hashed
 * for each success. Paths that are already known, queued or being read are skipped.
 */
#include "app/windows/runs/RecordingHashWorker.h"

#include <algorithm>

namespace ventrolla {

RecordingHashWorker::RecordingHashWorker(QObject* parent) : QObject(parent) {}

RecordingHashWorker::~RecordingHashWorker()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        // Setting stop_ ends the loop at its next check; the join then waits for any hash under
        // way.
        waiting_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void RecordingHashWorker::Request(const std::string& path)
{
    if (RecordingHashes().Known(path))
        return;
    {
        const std::lock_guard lock(mutex_);
        if (reading_ == path || std::find(waiting_.begin(), waiting_.end(), path) != waiting_.end())
            return;
        waiting_.push_back(path);
    }
    // The thread is started on the first request and kept until destruction.
    if (!thread_.joinable())
        thread_ = std::thread([this] { Work(); });
    wake_.notify_one();
}

void RecordingHashWorker::Work()
{
    for (;;) {
        std::string path;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
            if (stop_)
                return;
            path = waiting_.front();
            waiting_.pop_front();
            // This lets Request refuse this path while it is being hashed outside the lock.
            reading_ = path;
        }
        // The lock is released here so requests can queue meanwhile; stop_ is handed to the
        // hashing call.
        const bool done = RecordingHashes().Hash(path, &stop_).has_value();
        {
            const std::lock_guard lock(mutex_);
            reading_.clear();
        }
        // Emitted from this thread: the window's connection queues it to its own.
        if (done)
            emit hashed(QString::fromStdString(path));
    }
}

}  // namespace ventrolla
