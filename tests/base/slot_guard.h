// Points a process-wide slot (a frame slot, a table pointer) at a test's own buffer for one scope and
// gives the slot its old value back at the end, so the slot's owner never sees or releases the test's
// buffer, whichever way the test ends.
#pragma once

namespace tv::test {

template <class T> class SlotGuard {
  public:
    SlotGuard(T& slot, T value) : slot_(slot), saved_(slot) { slot_ = value; }
    ~SlotGuard() { slot_ = saved_; }
    SlotGuard(const SlotGuard&) = delete;
    SlotGuard& operator=(const SlotGuard&) = delete;

  private:
    T& slot_;
    T saved_;
};

} // namespace tv::test
