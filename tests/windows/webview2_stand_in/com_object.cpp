#include "com_object.h"

namespace ardesia::stand_in {

std::atomic<long>& live_objects() {
  static std::atomic<long> count{0};
  return count;
}

}  // namespace ardesia::stand_in
