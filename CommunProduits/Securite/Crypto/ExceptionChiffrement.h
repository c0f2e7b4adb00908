#pragma once

#include <memory>

#include "CommunProduits/Base/Exception.h"

inline constexpr char16_t kMessageEchecChiffrement[] = u"Échec de l'opération de chiffrement";

// Failed cipher, signature and key operations. Not serialisable: it travels as a rendered
// exception, like any other class of the base.
class EExceptionChiffrement : public Exception {
 public:
  // The generic message.
  EExceptionChiffrement();
  explicit EExceptionChiffrement(String AMessage);

  String NomClasse() const override { return u"EExceptionChiffrement"; }
  std::unique_ptr<Exception> Cloner() const override {
    return std::make_unique<EExceptionChiffrement>(*this);
  }
  [[noreturn]] void Relancer() const override { throw *this; }
};
