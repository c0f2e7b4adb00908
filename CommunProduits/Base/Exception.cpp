#include "CommunProduits/Base/Exception.h"

#include <new>
#include <stdexcept>
#include <system_error>

// Not inline, so that the return address is the caller's.
Exception::Exception(String AMessage)
    : FMessage(std::move(AMessage)),
      FMessageUtf8(EnUtf8(FMessage)),
      FAdresseLevee(__builtin_return_address(0)) {}

Exception::~Exception() = default;

void Exception::SetMessage(String AMessage) {
  FMessage = std::move(AMessage);
  FMessageUtf8 = EnUtf8(FMessage);
}

String NomClasseException(const std::exception& AException) {
  if (auto* e = dynamic_cast<const Exception*>(&AException)) return e->NomClasse();
  if (dynamic_cast<const std::bad_alloc*>(&AException)) return u"EOutOfMemory";
  if (dynamic_cast<const std::length_error*>(&AException)) return u"EOutOfMemory";
  if (dynamic_cast<const std::out_of_range*>(&AException)) return u"ERangeError";
  if (dynamic_cast<const std::range_error*>(&AException)) return u"ERangeError";
  if (dynamic_cast<const std::overflow_error*>(&AException)) return u"EIntOverflow";
  if (dynamic_cast<const std::invalid_argument*>(&AException)) return u"EArgumentException";
  if (dynamic_cast<const std::system_error*>(&AException)) return u"EOSError";
  return u"Exception";
}

String MessageException(const std::exception& AException) {
  if (auto* e = dynamic_cast<const Exception*>(&AException)) return e->Message();
  return DepuisUtf8(AException.what());
}
