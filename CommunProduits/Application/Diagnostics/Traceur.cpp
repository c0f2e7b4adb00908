/*
 * Turns each traced text into a line with optional number, date and indentation, and writes it to
 * the file or memory stream chosen at construction. Paragraph openings, attributes and formatted
 * texts all end in the one-argument TracerChaine, which alone tests activity, counts and writes.
 * As that method is virtual, overriding it affects the others too.
 */
#include "CommunProduits/Application/Diagnostics/Traceur.h"

#include <algorithm>

#include "CommunProduits/Application/Diagnostics/HorodatageDiagnostics.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Serialisation/Textes/FluxFichier.h"

namespace {

std::unique_ptr<TFlux> OuvrirFluxTrace(StringView ANomFichier) {
  if (ANomFichier.empty()) return std::make_unique<TFluxMemoire>();
  try {
    if (FichierExiste(ANomFichier)) {
      auto flux = std::make_unique<TFluxFichier>(ANomFichier, TypeOuvertureFichier::Ecriture,
                                                 TypePartageFichier::RefuserEcriture);
      // Appending also leaves a non-zero position in a file with content, so TracerChaine adds no
      // second byte order mark.
      flux->SetPosition(flux->Taille());
      return flux;
    }
    return std::make_unique<TFluxFichier>(ANomFichier, TypeOuvertureFichier::Creation,
                                          TypePartageFichier::RefuserEcriture,
                                          ModeNouveauFichier(ANomFichier));
  } catch (const std::exception&) {
    return std::make_unique<TFluxMemoire>();
  }
}

}  // namespace

TCustomTraceur::TCustomTraceur(StringView ANomFichier) : FStream(OuvrirFluxTrace(ANomFichier)) {}

String TCustomTraceur::TracerDebutParagraphe(StringView /*ATypeParagraphe*/,
                                             StringView ANomParagraphe) {
  return TracerChaine(ANomParagraphe);
}

String TCustomTraceur::TracerChaine(StringView AChaine) {
  if (!FActif || AChaine.empty()) return String();
  // A text holding several lines takes a single number.
  ++FLigneCourante;
  String ligne;
  if (FAvecNumerosDeLigne) ligne += Format(u"[ %5d ] ", {FLigneCourante});
  if (FAvecDateEtHeure) ligne += DateHeureLocale(u"dd/mm/yy hh:nn:ss") + u" | ";
  if (FIndentation != 0) {
    // Level 2 with size 2 gives four spaces, so "a", CR LF, "b" has both letters in column five.
    // Just the CR LF pair counts as a break; a lone LF is copied without indentation after it.
    const String prefixe(static_cast<size_t>(FIndentation) * FTailleIndent, u' ');
    ligne += prefixe;
    // Continuation lines are indented like the first, without number or date.
    for (size_t debut = 0;;) {
      const size_t fin = AChaine.find(u"\r\n", debut);
      if (fin == StringView::npos) {
        ligne += AChaine.substr(debut);
        break;
      }
      ligne += AChaine.substr(debut, fin + 2 - debut);
      ligne += prefixe;
      debut = fin + 2;
    }
  } else {
    ligne += AChaine;
  }
  ligne += u"\r\n";
  if (FStream) {
    std::string octets = EnUtf8(ligne);
    // The UTF-8 byte order mark goes at the very start of the stream and is absent from the line
    // returned and passed to the event.
    if (FStream->Position() == 0) octets.insert(0, "\xEF\xBB\xBF");
    FStream->Ecrire(octets.data(), octets.size());
    if (FOnTraceChangeEvent) FOnTraceChangeEvent(*this, ligne);
  }
  return ligne;
}

String TCustomTraceur::TracerChaine(StringView AChaine, std::span<const ArgFormat> AArgs) {
  return TracerChaine(Format(AChaine, AArgs, ParametresRegionaux()));
}

String TCustomTraceur::TracerFinParagraphe(StringView /*ATypeParagraphe*/) { return String(); }

String TCustomTraceur::TracerAttribut(StringView ANomAttribut, StringView AValeur) {
  return TracerChaine(String(ANomAttribut) + u" = " + String(AValeur));
}

void TCustomTraceur::SetTailleIndent(int32_t ATailleIndent) {
  FTailleIndent = std::clamp(ATailleIndent, 1, 8);
}
