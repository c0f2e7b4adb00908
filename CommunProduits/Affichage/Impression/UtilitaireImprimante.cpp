/*
 * Checks the printer list, then the selection, then the device mode, and stops at the first that
 * fails, telling the user. These checks act on the shared Printer() object and may change its
 * selection, so a mere test can select another printer. GetDevMode stands apart: it locks a handle
 * such as the one GetPrinterHandle gives.
 */
#include "CommunProduits/Affichage/Impression/UtilitaireImprimante.h"

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

constexpr char16_t kTitre[] = u"Impression impossible !";
constexpr char16_t kErreurDriver[] = u"Erreur à la récupération du driver d'imprimante";

void Informer(StringView AMessage) { InformationSimple(AMessage, kTitre); }

}  // namespace

bool TUtilitaireGestionImprimante::ImprimanteDisponible() {
  if (Printer()->GetPrinters().empty()) {
    Informer(u"Aucune imprimante n'est disponible");
    return false;
  }
  if (!ImprimanteParDefautExiste()) {
    Informer(u"Aucune imprimante par défaut");
    return false;
  }
  HGLOBAL mode = nullptr;
  if (!GetPrinterHandle(mode)) {
    Informer(kErreurDriver);
    return false;
  }
  return true;
}

bool TUtilitaireGestionImprimante::ImprimanteParDefautExiste() {
  try {
    TPrinter* imprimante = Printer();
    const auto nombre = static_cast<int32_t>(imprimante->GetPrinters().size());
    // Index -1 means nothing is selected; writing -1 again asks for the default printer, and the
    // next line reads the outcome.
    if (imprimante->GetPrinterIndex() == -1 && nombre > 0) imprimante->SetPrinterIndex(-1);
    const bool existe = nombre > 0 && imprimante->GetPrinterIndex() >= 0;
    // With index 3 still selected in a list shrunk to 2 printers, the default is selected again
    // and the result stays true.
    if (existe && imprimante->GetPrinterIndex() >= nombre) imprimante->SetPrinterIndex(-1);
    return existe;
  } catch (const std::exception&) {
    return false;
  }
}

bool TUtilitaireGestionImprimante::GetPrinterHandle(HGLOBAL& ADevMode) {
  ADevMode = nullptr;
  TPrinter* imprimante = Printer();
  try {
    const auto nombre = static_cast<int32_t>(imprimante->GetPrinters().size());
    if (imprimante->GetPrinterIndex() >= nombre) {
      // This call still returns false, but a later one starts from an index inside the list.
      if (nombre > 0) imprimante->SetPrinterIndex(0);
      return false;
    }
    String peripherique, pilote, port;
    imprimante->GetPrinter(peripherique, pilote, port, ADevMode);
    return ADevMode != nullptr;
  } catch (const Exception& AErreur) {
    Informer(String(kErreurDriver) + u":\r\n" + AErreur.Message());
    return false;
  }
}

bool TUtilitaireGestionImprimante::GetDevMode(HGLOBAL ADevMode, void*& AAdresse) {
  AAdresse = GlobalLock(ADevMode);
  if (!AAdresse) {
    Informer(String(kErreurDriver) + u":\r\n" + MessageErreurSysteme(GetLastError()));
    throw EAbort(kTitre);
  }
  // Failure leaves by exception, so a normal return means AAdresse is locked and not null.
  return true;
}
