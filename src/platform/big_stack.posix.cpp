/*
 * Passes the caller's function by address to a new thread; the pointer stays valid because the
 * caller waits in pthread_join until the body returns.
 */
#include "platform/big_stack.h"

#include <pthread.h>

#include <cstring>

namespace tellimoro::platform {

namespace {
void* trampoline(void* arg) {
  (*static_cast<const std::function<void()>*>(arg))();
  return nullptr;
}
}  // namespace

bool run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& body, std::string* error) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Pthread calls return their error number, so `rc` keeps the first failure for strerror.
  int rc = pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attr, trampoline, const_cast<std::function<void()>*>(&body));
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    if (error) *error = std::strerror(rc);
    return false;
  }
  pthread_join(thread, nullptr);
  return true;
}

}  // namespace tellimoro::platform
