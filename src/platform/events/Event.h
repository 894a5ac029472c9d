#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/events/Delegate.h"

namespace platform {

// A multicast event: an ordered list of delegates called synchronously in the order they were
// added. Raise calls the list as it was when raised, even if handlers add or remove delegates
// meanwhile; raising allocates nothing (only a change made during a raise copies the list).
template <class... Args>
class Event {
 public:
  using DelegateType = Delegate<Args...>;

  Event() : list_(new List) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    if (anchor_) *anchor_ = nullptr;
    if (list_->raising == 0) {
      delete list_;
    } else {
      list_->retired = true;  // the running Raise frees it
    }
  }

  // Appends a delegate.
  void Add(const DelegateType& d) { Writable().items.push_back(d); }
  // Appends member function Method of obj.
  template <auto Method, class T>
  void Add(T* obj) {
    Add(DelegateType::template Bind<Method>(obj));
  }
  // Appends free function Function.
  template <auto Function>
  void Add() {
    Add(DelegateType::template Bind<Function>());
  }
  // Removes the last occurrence of an equal delegate; does nothing if there is none.
  void Remove(const DelegateType& d) {
    auto& items = list_->items;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (*it == d) {
        auto& w = Writable().items;
        w.erase(w.begin() + (std::distance(it, items.rend()) - 1));
        return;
      }
    }
  }
  template <auto Method, class T>
  void Remove(T* obj) {
    Remove(DelegateType::template Bind<Method>(obj));
  }
  template <auto Function>
  void Remove() {
    Remove(DelegateType::template Bind<Function>());
  }
  // Drops every delegate.
  void Clear() { Writable().items.clear(); }
  // Number of delegates in the list (destroyed targets included until removed).
  std::size_t Count() const { return list_->items.size(); }
  // True when an equal delegate is in the list.
  bool Contains(const DelegateType& d) const {
    return std::find(list_->items.begin(), list_->items.end(), d) != list_->items.end();
  }

  // A handle that reads null once this event is gone: listeners that may outlive the event's
  // owner (a component destroyed first at teardown) hold it instead of the event itself.
  std::shared_ptr<Event*> Anchor() {
    if (!anchor_) anchor_ = std::make_shared<Event*>(this);
    return anchor_;
  }

  // Calls every live delegate of the current list, in order.
  void Raise(Args... args) {
    List* l = list_;
    ++l->raising;
    const std::size_t n = l->items.size();
    for (std::size_t i = 0; i < n; ++i) l->items[i].Invoke(args...);
    if (--l->raising == 0 && l->retired) Free(l);
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct List {
    std::vector<DelegateType> items;
    int raising = 0;
    bool retired = false;  // replaced or owner gone: the last Raise frees it
  };

  // Out of line: GCC 12 cannot see that a retired list is never the current one and would warn
  // of a use after free at every inlined Raise.
  [[gnu::noinline]] static void Free(List* l) { delete l; }

  // The list to modify: a copy when the current one is being raised.
  List& Writable() {
    if (list_->raising > 0) {
      List* copy = new List;
      copy->items = list_->items;
      list_->retired = true;
      list_ = copy;  // the old list stays with its Raise, which frees it
    }
    return *list_;
  }

  List* list_;
  std::shared_ptr<Event*> anchor_;
};

}  // namespace platform
