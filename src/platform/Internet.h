// Whether the device can reach the internet: the system form looks for a network interface other than
// loopback that is up; the fake answers what a test sets.
#pragma once

namespace ringcraft {

class IInternet {
  public:
    virtual ~IInternet() = default;
    virtual bool Reachable() const = 0;
};

class SystemInternet final : public IInternet {
  public:
    bool Reachable() const override;
};

class FakeInternet final : public IInternet {
  public:
    explicit FakeInternet(bool isOnline = true) : online(isOnline) {}
    bool Reachable() const override { return online; }
    bool online;
};

}  // namespace ringcraft
