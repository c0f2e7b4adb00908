#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Impression/CibleRapportPDF.h"
#include "CommunProduits/Affichage/Impression/Destinataires.h"

// The connection to the postal-mail service that a concrete target gives.
class IConnexionServiceMaileva : public IInterface {
 public:
  static constexpr TGUID IID{"{2BBD7C54-A4B5-45FA-9AAA-A50C7600005E}"};
  using Parent = IInterface;

  // True when the service will not take letters now.
  virtual bool Refuse() = 0;

 protected:
  ~IConnexionServiceMaileva() = default;
};

// Prepares a report's documents as letters for the outside postal-mail service: one PDF per
// document for its first recipient, the recipients' countries checked, the billed sending
// confirmed, then one XML envelope per letter for the deferred sending. The service itself (the
// connection, the letters' identities, the sending) belongs to a concrete target.
//
// The letters made live from one Lancer to the following deferred sending; a failed or cancelled
// run clears them.
//
// Thread: the main thread.
class TCibleRapportMailEva : public TImplemente<TCibleRapportPDF, ICibleAvecEnvoiDiffere> {
 public:
  KZ_CLASSE(TCibleRapportMailEva, TCibleRapportPDF)

  // Refusal codes: accepted, a country outside the available postage.
  static constexpr int32_t kCodeAccepte = 100;
  static constexpr int32_t kCodePaysHorsAffranchissement = 101;
  // Identifier -> XML bytes of its envelope.
  using TEnveloppes = std::map<String, std::vector<uint8_t>>;

  explicit TCibleRapportMailEva(TRapport& ARapport);

  // The concrete target's.
  TOptionsCiblePDF& OptionsPDF() const override = 0;
  // True once the user confirmed the billed sending and EnvoyerCourriers succeeded.
  bool Lancer() override;

  // The service's side, in this order.
  virtual void IdentifiantLettre(String& AIdentifiant, const TFluxMemoire& AArchive,
                                 const TypeDestinataireMaileva& AChamps) = 0;
  // Records that the letter of AIdentifiant is not sent, and why.
  virtual void SignalerRefus(StringView AIdentifiant, int32_t ACode) = 0;
  // Takes the envelopes for the deferred sending.
  virtual void TransmettreEnveloppes(const TEnveloppes& AEnveloppes) = 0;
  // Sends the confirmed letters; true on success.
  virtual bool EnvoyerCourriers() = 0;
  virtual uint32_t NumeroLettre(const TFluxMemoire& AArchive) = 0;
  // Empty: the report's job name.
  virtual void NomLettre(String& ANom, const TFluxMemoire& AArchive) = 0;
  // Null when the service cannot be reached.
  virtual void ConnexionService(IPtr<IConnexionServiceMaileva>& AConnexion) = 0;
  // The connection answers that it does not refuse.
  virtual bool ServiceDisponible();
  // The recipients to whom a letter was sent recently.
  virtual void DestinatairesDejaEnvoyes(
      std::vector<TypeDestinataireImpressionCourrier>& ADestinataires) = 0;
  // True: no message for a run without letters.
  virtual bool SansMessageAucunCourrier() { return false; }

  // One envelope per document whose recipient has a letter, handed to TransmettreEnveloppes; the
  // refused recipients go to SignalerRefus.
  void PreparerEnvoi(StringView AUtilisateur, const TDocumentsArchives& ADocuments) override;

  void AjouterRefus(const TypeDestinataireImpressionCourrier& ADestinataire, int32_t ACode);
  // Accepted (kCodeAccepte) when the country is empty or one the postage covers, case and
  // accents aside; else kCodePaysHorsAffranchissement.
  static bool VerifierPays(const TypeDestinataireImpressionCourrier& ADestinataire, int32_t& ACode);
  bool TrouverRefus(const TypeDestinataireImpressionCourrier& ADestinataire, int32_t& ACode,
                    TypeDestinataireImpressionCourrier& ADestinataireRefuse) const;
  int32_t NombreRefus() const;
  // The HTML paragraphs of the confirmation; empty when there is nothing to say.
  String TexteRefus() const;
  static String TexteDejaEnvoyes(std::vector<TypeDestinataireImpressionCourrier> ADestinataires);

  const std::vector<TypeDestinataireImpressionCourrier>& DestinatairesRetenus() const {
    return FDestinatairesRetenus;
  }
  // Read by the preview.
  bool RectoVerso() const { return FRectoVerso; }
  bool SansCadreAdresse() const { return FSansCadreAdresse; }

 protected:
  // Set by the concrete target.
  bool FEnCouleur = false;
  bool FRectoVerso = false;
  bool FPND = false;
  TypeAffranchissementMailevaMorvane FAffranchissement{};
  bool FAjusterAffranchissement = false;
  bool FSansCadreAdresse = false;

 private:
  enum class TIssueLettres { Preparees, AdresseIncomplete, PdfImpossible };
  // The letters of the documents. AdresseIncomplete when the report is not archived or a
  // recipient's fields cannot be read; PdfImpossible, once TraiterErreur showed it, when a letter's
  // PDF could not be made.
  TIssueLettres PreparerLettres(int32_t& APagesExclues);
  // The recipient of ADocument with its postal fields completed for the letter.
  TypeDestinataireImpressionCourrier DestinataireLettre(const TDocument& ADocument);
  String TexteConfirmation(int32_t APagesExclues);
  // The information that nothing is sent, or the billed sending confirmed, then sent.
  bool ConfirmerEtEnvoyer(int32_t APagesExclues);
  void OublierLettres();

  std::vector<TypeDestinataireImpressionCourrier> FDestinatairesRetenus;
  std::map<int32_t, std::vector<TypeDestinataireImpressionCourrier>> FRefus;
  // Each letter as one PDF in Base64.
  std::unique_ptr<std::map<TypeDestinataireImpressionCourrier, String>> FPdfParDestinataire;
};
