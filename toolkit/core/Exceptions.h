// The exceptions of the class library. Every one carries the text shown to the user.
#pragma once
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& Message) : std::runtime_error(Message) {}
  // Builds a new string from what() on each call, so the result may outlive the exception.
  std::string Message() const { return what(); }
};

// Inherited constructors keep the public access they have in Exception, although a class body
// starts out private.
class EOutOfResources : public Exception { using Exception::Exception; };
class EInvalidCast : public Exception {
 public:
  // Takes no text: every invalid cast reports the same message.
  EInvalidCast() : Exception("Invalid class typecast") {}
};
class EInvalidOperation : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };
class EComponentError : public Exception { using Exception::Exception; };
class EReadError : public Exception { using Exception::Exception; };
class EInvalidGraphic : public Exception { using Exception::Exception; };
