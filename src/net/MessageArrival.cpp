/*
 * Keeps one arrival mark per thread; nested scopes must end in reverse order, since each restores
 * the mark it replaced.
 */
#include "net/MessageArrival.h"

#include <utility>

namespace tavix {
namespace {

thread_local std::optional<MessageArrival::Time> marked;

}  // namespace

std::optional<MessageArrival::Time> MessageArrival::current() { return marked; }

MessageArrival::Scope::Scope(std::optional<Time> arrival) : before_(std::exchange(marked, arrival)) {}

MessageArrival::Scope::~Scope() { marked = before_; }

}  // namespace tavix
