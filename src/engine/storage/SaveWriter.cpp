#include "engine/storage/SaveWriter.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/storage/DataFolderState.h"
#include "engine/storage/FileSteps.h"
#include "platform/Files.h"
#include "platform/Log.h"

// Browser builds without threads write each batch when it ends.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ROLLWAY_SAVES_INLINE 1
#else
#define ROLLWAY_SAVES_INLINE 0
#endif

namespace rollway::storage {
namespace {

using Batch = std::vector<SaveItem>;

struct Message {
    bool failure = false;  // a failed write (counted), else a plain log line
    std::string text;
};

// Replaces held back behind a file whose replace failed; they land after it does.
struct Held {
    std::string blocker;
    Batch items;
};

class Writer {
public:
    void Submit(Batch batch) {
        Emit();
        if (ROLLWAY_SAVES_INLINE) {
            Write(batch);
            Emit();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(batch));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

    void Finish() {
        {
            std::unique_lock lock(mutex_);
            idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
        }
        Emit();
    }

    // On the game's thread, with the writer idle: the same rules as a batch, at once.
    bool WriteNow(SaveItem item) {
        Finish();
        Batch batch;
        batch.push_back(std::move(item));
        const bool landed = Write(batch);
        Emit();
        return landed;
    }

    std::string TakeUnsent(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = unsent_.find(path);
        if (it == unsent_.end()) return {};
        std::string text = std::move(it->second);
        unsent_.erase(it);
        return text;
    }

    void GiveBack(const std::string& path, std::string text) {
        if (text.empty()) return;
        std::lock_guard lock(mutex_);
        std::string& slot = unsent_[path];
        slot = std::move(text) + slot;
    }

    int open = 0;
    Batch collecting;

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return !queue_.empty(); });
            Batch batch = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            Write(batch);
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }

    // On the writer's thread (or inline). True when every item is durably on disk.
    bool Write(Batch& batch) {
        std::vector<std::string> renamed;  // one path per folder
        bool landed = WriteItems(batch, renamed);
        if (!renamed.empty() || HasAppend(batch)) {
            std::lock_guard lock(mutex_);
            changed_ = true;
        }
        for (const std::string& path : renamed) {
            std::string error;
            if (!SyncFolderOf(path, &error)) {
                landed = false;
                Tell(false, "Saved " + path + " but could not sync its folder (" + error +
                                "); it may not survive a power cut");
            }
        }
        return landed;
    }

    bool WriteItems(Batch& items, std::vector<std::string>& renamed) {
        bool landed = true;
        for (size_t i = 0; i < items.size(); ++i) {
            SaveItem& item = items[i];
            if (item.kind == SaveItem::Kind::Append) {
                landed = WriteAppend(item) && landed;
                continue;
            }
            if (JoinHeld(item)) {
                landed = false;
                continue;
            }
            std::string error;
            if (!ReplaceWithoutFolderSync(item.path, item.contents, &error)) {
                Tell(true, "Could not save " + item.path + ": " + error);
                Held held{item.path, {}};
                for (size_t j = i + 1; j < items.size(); ++j) {
                    if (items[j].kind == SaveItem::Kind::Append) WriteAppend(items[j]);
                    else held.items.push_back(std::move(items[j]));
                }
                if (!held.items.empty()) held_.push_back(std::move(held));
                return false;
            }
            NoteFolder(item.path, renamed);
            Release(item.path, renamed);
        }
        return landed;
    }

    // A replace of a file that waits behind another: the newest contents wait instead.
    bool JoinHeld(SaveItem& item) {
        for (Held& held : held_)
            for (SaveItem& waiting : held.items)
                if (waiting.path == item.path) {
                    waiting.contents = std::move(item.contents);
                    return true;
                }
        return false;
    }

    void Release(const std::string& saved, std::vector<std::string>& renamed) {
        for (size_t i = 0; i < held_.size();) {
            if (held_[i].blocker != saved) {
                ++i;
                continue;
            }
            Batch items = std::move(held_[i].items);
            held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
            WriteItems(items, renamed);
            i = 0;  // the writes may have held or released others
        }
    }

    bool WriteAppend(SaveItem& item) {
        std::string text = TakeUnsent(item.path) + item.contents;
        std::string error;
        if (AppendDurably(item.path, text, &error)) return true;
        Tell(true, "Could not append to " + item.path + ": " + error);
        GiveBack(item.path, std::move(text));
        return false;
    }

    static void NoteFolder(const std::string& path, std::vector<std::string>& renamed) {
        const auto folder = [](const std::string& p) { return p.substr(0, p.find_last_of('/') + 1); };
        for (const std::string& other : renamed)
            if (folder(other) == folder(path)) return;
        renamed.push_back(path);
    }

    void Tell(bool failure, std::string text) {
        std::lock_guard lock(mutex_);
        messages_.push_back({failure, std::move(text)});
    }

    static bool HasAppend(const Batch& batch) {
        for (const SaveItem& item : batch)
            if (item.kind == SaveItem::Kind::Append) return true;
        return false;
    }

    // On the game's thread: the log sink is not shared with the writer, and a browser's
    // write-back of the data folder must be asked for from the page's own thread.
    void Emit() {
        std::vector<Message> messages;
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            messages.swap(messages_);
            changed = std::exchange(changed_, false);
        }
        if (changed) DataFolderChanged();
        for (const Message& m : messages) {
            if (m.failure) ReportWriteFailure(m.text);
            else Log(m.text);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Batch> queue_;
    bool busy_ = false;
    bool changed_ = false;  // files landed since the last Emit
    std::vector<Message> messages_;
    std::map<std::string, std::string> unsent_;
    std::vector<Held> held_;  // the writer's own
    std::thread thread_;
};

// Never destroyed: its thread waits for work until the process ends, and the program
// finishes the saves before it exits.
Writer& TheWriter() {
    static Writer* writer = new Writer;
    return *writer;
}

}  // namespace

bool SaveBatchOpen() { return TheWriter().open > 0; }

void AddToSaveBatch(SaveItem item) { TheWriter().collecting.push_back(std::move(item)); }

bool WriteNow(SaveItem item) { return TheWriter().WriteNow(std::move(item)); }

std::string TakeUnsentAppend(const std::string& path) { return TheWriter().TakeUnsent(path); }

void GiveBackUnsentAppend(const std::string& path, std::string text) { TheWriter().GiveBack(path, std::move(text)); }

}  // namespace rollway::storage

namespace rollway {

SaveBatch::SaveBatch() { ++storage::TheWriter().open; }

SaveBatch::~SaveBatch() {
    auto& writer = storage::TheWriter();
    if (--writer.open > 0 || writer.collecting.empty()) return;
    writer.Submit(std::exchange(writer.collecting, {}));
}

void FinishSaves() { storage::TheWriter().Finish(); }

}  // namespace rollway
