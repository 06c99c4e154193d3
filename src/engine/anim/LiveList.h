// Small helpers for the per-frame systems of anim and fx.
//
// LiveList: the components a system steps, added when they become live and
// removed when they stop (or are freed). Removal during a walk leaves a hole
// that is swept after it, so a callback may deactivate what is being walked.
//
// PerEngineSystem: installs a system on an engine once, with some data of
// its own. The system's callback holds the data; when the engine (and so its
// system list) goes away the data goes too, so a later engine at the same
// address gets its own system.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/loop/Engine.h"

namespace td {

template <class T>
class LiveList {
public:
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;
        if (walking_ > 0) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }
    // Items added during the walk wait for the next one.
    template <class F>
    void ForEach(F&& f) {
        ++walking_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* item = items_[i]) f(item);
        if (--walking_ == 0 && holes_) {
            items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
            holes_ = false;
        }
    }
    size_t size() const { return items_.size(); }

private:
    std::vector<T*> items_;
    int walking_ = 0;
    bool holes_ = false;
};

template <class Data = int>
class PerEngineSystem {
public:
    bool IsInstalled(const Engine& e) { return Find(e) != nullptr; }
    // The data kept with e's system; nullptr when none is installed.
    Data* Find(const Engine& e) {
        Prune();
        for (auto& entry : entries_)
            if (entry.engine == &e)
                if (auto d = entry.data.lock()) return d.get();  // the engine's callback keeps it alive
        return nullptr;
    }
    // step runs in the given phase of every frame of e, with e's data.
    Data* Install(Engine& e, Engine::Phase phase, void (*step)(Engine&, Data&), Data initial = {}) {
        if (Data* d = Find(e)) return d;
        auto data = std::make_shared<Data>(std::move(initial));
        Engine* engine = &e;
        // The callback copies what it needs before stepping: a system added
        // during the step may move the engine's list of callbacks.
        e.AddSystem(phase, [data, engine, step]() {
            Engine* eng = engine;
            void (*fn)(Engine&, Data&) = step;
            std::shared_ptr<Data> keep = data;
            fn(*eng, *keep);
        });
        entries_.push_back({engine, data});
        return data.get();
    }

private:
    void Prune() {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& x) { return x.data.expired(); }),
            entries_.end());
    }
    struct Entry {
        const Engine* engine;
        std::weak_ptr<Data> data;
    };
    std::vector<Entry> entries_;
};

}  // namespace td
