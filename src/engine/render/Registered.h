// A live list of every enabled component of one kind, so the renderer finds
// cameras, renderers, lights and shadows without walking the scene.
//
// Components join in OnEnable and leave in OnDisable (and at destruction);
// a copy made by cloning starts outside the list.
#pragma once

#include <vector>

namespace td {

template <class T>
class Registered {
public:
    Registered() = default;
    Registered(const Registered&) {}
    Registered& operator=(const Registered&) { return *this; }
    ~Registered() { Unregister(); }

    // In no particular order; users sort what they need.
    static const std::vector<T*>& All() { return List(); }
    bool IsRegistered() const { return index_ >= 0; }

protected:
    void Register(T* self) {
        if (index_ >= 0) return;
        index_ = static_cast<int>(List().size());
        List().push_back(self);
    }
    void Unregister() {
        if (index_ < 0) return;
        auto& list = List();
        T* last = list.back();
        list[static_cast<size_t>(index_)] = last;
        static_cast<Registered*>(last)->index_ = index_;
        list.pop_back();
        index_ = -1;
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    int index_ = -1;
};

}  // namespace td
