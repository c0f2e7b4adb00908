#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Base/Exception.h"

// The printing failures, and what the user sees of them (TExceptionImpression::Traiter).
KZ_DECLARER_EXCEPTION(EAbortImpression, EAbort);
// A source that cannot be printed: its message is collected, and the run goes on with the next.
KZ_DECLARER_EXCEPTION(EAbortImpressionSource, EAbortImpression);
KZ_DECLARER_EXCEPTION(EExceptionImpression, Exception);
// Interrupted by the user or the printer: nothing more is shown.
KZ_DECLARER_EXCEPTION(EExceptionImpressionInterruption, EExceptionImpression);
// A failure told to the user.
KZ_DECLARER_EXCEPTION(EExceptionImpressionAnnoncee, EExceptionImpression);
// A block does not fit on a page; the message holds the details, if any.
KZ_DECLARER_EXCEPTION(EExceptionImpressionImpossibleEspace, EExceptionImpressionAnnoncee);
// A failure already shown to the user.
KZ_DECLARER_EXCEPTION(EExceptionImpressionErreur, EExceptionImpressionAnnoncee);

class EExceptionImpressionAucuneDonnee : public EExceptionImpressionAnnoncee {
 public:
  EExceptionImpressionAucuneDonnee();
  String NomClasse() const override { return u"EExceptionImpressionAucuneDonnee"; }
  std::unique_ptr<Exception> Cloner() const override {
    return std::make_unique<EExceptionImpressionAucuneDonnee>(*this);
  }
  [[noreturn]] void Relancer() const override { throw *this; }
};

// Every source refused the chosen output, for these reasons.
class EExceptionImpressionToutesSourcesIncompatibles : public EExceptionImpressionAnnoncee {
 public:
  explicit EExceptionImpressionToutesSourcesIncompatibles(std::span<const String> ARaisonsRefus);
  String NomClasse() const override { return u"EExceptionImpressionToutesSourcesIncompatibles"; }
  std::unique_ptr<Exception> Cloner() const override {
    return std::make_unique<EExceptionImpressionToutesSourcesIncompatibles>(*this);
  }
  [[noreturn]] void Relancer() const override { throw *this; }
};

// No recipient suits the chosen output; ANombreNonValides were not valid.
class EExceptionImpressionAucunDestinataireValide : public EExceptionImpressionAnnoncee {
 public:
  explicit EExceptionImpressionAucunDestinataireValide(int32_t ANombreNonValides);
  String NomClasse() const override { return u"EExceptionImpressionAucunDestinataireValide"; }
  std::unique_ptr<Exception> Cloner() const override {
    return std::make_unique<EExceptionImpressionAucunDestinataireValide>(*this);
  }
  [[noreturn]] void Relancer() const override { throw *this; }
};

class TExceptionImpression {
 public:
  // True when AException is a printing failure now dealt with (shown or silent): the caller
  // swallows it. False when the caller must handle it.
  static bool Traiter(const Exception& AException);
};

// Puts a font back as it was when the object was made, whatever the drawing in between did.
class TFontSauvegarde {
 public:
  explicit TFontSauvegarde(TFont* AFont);
  ~TFontSauvegarde();
  TFontSauvegarde(const TFontSauvegarde&) = delete;
  TFontSauvegarde& operator=(const TFontSauvegarde&) = delete;

 private:
  TFont FFontSauvegarde;
  TFont* FFontReference;  // not owned; must outlive this object
};
