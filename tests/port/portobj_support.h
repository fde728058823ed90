// Lists of port objects for the batched calls' tests, each destroyed with its list.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "port/port_fixture.h"
#include "zel_api.h"

namespace zel::test {

// What an entry holds that the call has not touched.
inline constexpr ZEL_RESULT_T kUntouched = static_cast<ZEL_RESULT_T>(-7);

// Owns one object per port and keeps a result slot beside it at the same index. Create and Destroy
// are template arguments, so an alias such as CapsList fixes the matching pair and an object
// cannot be freed by another type's function.
template <typename Object, Object* (*Create)(uint16_t), void (*Destroy)(Object*)>
class Objects {
  public:
    // Braces choose this constructor: CfgList{2} holds one object, for port 2, while CfgList(2)
    // holds two, for ports 0 and 1.
    Objects(std::initializer_list<uint16_t> ports) {
        for (const uint16_t port : ports) list_.push_back(Create(port));
        rc.assign(list_.size(), kUntouched);
    }
    explicit Objects(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) list_.push_back(Create(static_cast<uint16_t>(i)));
        rc.assign(list_.size(), kUntouched);
    }
    ~Objects() {
        for (Object* obj : list_) Destroy(obj);
    }
    // A copy would hold the same raw pointers and destroy them a second time.
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;

    Object** list() { return list_.data(); }
    std::size_t size() const { return list_.size(); }
    Object* operator[](std::size_t i) const { return list_[i]; }

    std::vector<ZEL_RESULT_T> rc;

  private:
    std::vector<Object*> list_;
};

using CapsList = Objects<ZEL_PORTCAPS_T, zel_PortCapsCreate, zel_PortCapsDestroy>;
using CfgList = Objects<ZEL_PORTCFG_T, zel_PortCfgCreate, zel_PortCfgDestroy>;
using AttrsList = Objects<ZEL_PORTATTRS_T, zel_PortAttrsCreate, zel_PortAttrsDestroy>;

template <typename T>
std::vector<T> listOf(const T* items, int count) {
    // An unset list (count -1) and an empty one both come out empty here, so a test that must tell
    // them apart checks the count or ReadOK too.
    return items == nullptr || count < 0 ? std::vector<T>{} : std::vector<T>(items, items + count);
}

// A per-port key with its port filled in.
inline std::string portKey(const std::string& klass, int port, const std::string& attribute) {
    return klass + ".UserPort.0." + std::to_string(port) + "." + attribute;
}

}  // namespace zel::test
