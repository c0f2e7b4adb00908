#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"

#include <utility>

EExceptionChiffrement::EExceptionChiffrement() : Exception(kMessageEchecChiffrement) {}

EExceptionChiffrement::EExceptionChiffrement(String AMessage) : Exception(std::move(AMessage)) {}
