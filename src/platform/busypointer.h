#pragma once

namespace yorimaru {

// The arrow-with-hourglass pointer shown while work takes a moment.
class BusyPointer {
public:
    virtual ~BusyPointer() = default;
    virtual void Begin() = 0;  // show the busy pointer
    virtual void End() = 0;    // back to the normal pointer
};

// Shows the busy pointer for the life of the scope.
class BusyScope {
public:
    explicit BusyScope(BusyPointer& busy) : busy_(busy) { busy_.Begin(); }
    ~BusyScope() { busy_.End(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BusyPointer& busy_;
};

// A pointer that shows nothing; for tools and tests that need none.
class NoBusyPointer final : public BusyPointer {
public:
    void Begin() override {}
    void End() override {}
};

}  // namespace yorimaru
