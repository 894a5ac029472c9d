#pragma once
#include <memory>
#include <vector>

#include "platform/events/Event.h"

namespace platform {

// The events a component listens to while it is enabled. Each listener is declared once; the
// world connects them all when the component becomes enabled and active and cuts them when it
// stops, so no component writes the same handler into an add and a remove. A listener whose
// event is destroyed first (its owner went earlier in a teardown) is dropped quietly.
class EventListeners {
 public:
  EventListeners() = default;
  EventListeners(const EventListeners&) = delete;
  EventListeners& operator=(const EventListeners&) = delete;
  ~EventListeners() {
    for (const auto& l : links_) l->Disconnect();
  }

  // Adds a listener (once: the same delegate on the same event is not added twice); it is
  // connected at once when `connected` is true (declared while already enabled). A listener
  // that is not `whileEnabled` stays connected until the list goes.
  template <class... Args>
  void Add(Event<Args...>& event, const Delegate<Args...>& handler, bool connected, bool whileEnabled = true) {
    for (const auto& l : links_) {
      if (l->Matches(&event, &handler)) return;
    }
    links_.push_back(std::make_unique<Link<Args...>>(event, handler));
    links_.back()->whileEnabled = whileEnabled;
    if (connected || !whileEnabled) links_.back()->Connect();
  }

  // Connects or cuts the listeners that follow the enabled state.
  void ConnectAll() {
    for (const auto& l : links_) {
      if (l->whileEnabled) l->Connect();
    }
  }
  void DisconnectAll() {
    for (const auto& l : links_) {
      if (l->whileEnabled) l->Disconnect();
    }
  }
  std::size_t Count() const { return links_.size(); }

 private:
  struct LinkBase {
    virtual ~LinkBase() = default;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual bool Matches(const void* event, const void* handler) const = 0;
    bool whileEnabled = true;
  };

  template <class... Args>
  struct Link final : LinkBase {
    Link(Event<Args...>& e, const Delegate<Args...>& h) : anchor(e.Anchor()), handler(h) {}
    void Connect() override {
      Event<Args...>* e = *anchor;
      if (connected || !e) return;
      e->Add(handler);
      connected = true;
    }
    void Disconnect() override {
      Event<Args...>* e = *anchor;
      if (connected && e) e->Remove(handler);
      connected = false;
    }
    bool Matches(const void* event, const void* h) const override {
      return *anchor == event && handler == *static_cast<const Delegate<Args...>*>(h);
    }
    std::shared_ptr<Event<Args...>*> anchor;
    Delegate<Args...> handler;
    bool connected = false;
  };

  std::vector<std::unique_ptr<LinkBase>> links_;
};

}  // namespace platform
