#pragma once

#include <exception>
#include <memory>
#include <string>

#include "CommunProduits/Base/String.h"

// Base of the system's exceptions. The class name travels between processes, so each class states
// it in the platform's spelling ("EConvertError", ...) instead of deriving it from the C++ type.
class Exception : public std::exception {
 public:
  explicit Exception(String AMessage);
  ~Exception() override;

  const String& Message() const { return FMessage; }
  void SetMessage(String AMessage);

  virtual String NomClasse() const { return u"Exception"; }
  virtual std::unique_ptr<Exception> Cloner() const { return std::make_unique<Exception>(*this); }
  [[noreturn]] virtual void Relancer() const { throw *this; }

  const char* what() const noexcept override { return FMessageUtf8.c_str(); }

  // Where the exception was made: the code that called this class's constructor (the raise, or
  // the constructor of a derived class). Copies keep it.
  const void* AdresseLevee() const { return FAdresseLevee; }

 private:
  String FMessage;
  std::string FMessageUtf8;
  const void* FAdresseLevee;
};

// Declares an exception class with its documented name, clone and polymorphic re-raise.
#define KZ_DECLARER_EXCEPTION(Nom, Base)                                                  \
  class Nom : public Base {                                                              \
   public:                                                                               \
    using Base::Base;                                                                    \
    String NomClasse() const override { return u"" #Nom; }                               \
    std::unique_ptr<Exception> Cloner() const override {                                 \
      return std::make_unique<Nom>(*this);                                               \
    }                                                                                    \
    [[noreturn]] void Relancer() const override { throw *this; }                         \
  }

// The run-time library's classes that the system raises and names.
KZ_DECLARER_EXCEPTION(EAbort, Exception);
KZ_DECLARER_EXCEPTION(EConvertError, Exception);
KZ_DECLARER_EXCEPTION(ERangeError, Exception);
KZ_DECLARER_EXCEPTION(EListError, Exception);
KZ_DECLARER_EXCEPTION(EArgumentException, Exception);
KZ_DECLARER_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
KZ_DECLARER_EXCEPTION(EInvalidOperation, Exception);
KZ_DECLARER_EXCEPTION(EOutOfMemory, Exception);
KZ_DECLARER_EXCEPTION(EIntOverflow, Exception);
KZ_DECLARER_EXCEPTION(EOSError, Exception);
KZ_DECLARER_EXCEPTION(ENotSupportedException, Exception);
KZ_DECLARER_EXCEPTION(EZeroDivide, Exception);

// Class name and message of any exception: ours give their own, the standard library's map to the
// platform's names in one table.
String NomClasseException(const std::exception& AException);
String MessageException(const std::exception& AException);

