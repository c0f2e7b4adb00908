#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "relay/base/Tables/OptionsVerification.h"
#include "relay/base/Tables/XiClientServeur.h"

// A verification report naming articles of one table. It travels by Idents, which are the same
// on both sides, and is read back as local numbers; the reading side finds the table by the name
// of its persistence in the formatter's serialisation context (a TNetXi).
class TRapportVerificationListeNumeros : public TRapportVerification {
 public:
  KZ_OBJET_SERIALISABLE(TRapportVerificationListeNumeros, TRapportVerification)

  TRapportVerificationListeNumeros(String ANom, TXiClientServeur_* ATable)
      : TRapportVerification(std::move(ANom)), FTable(ATable) {}
  explicit TRapportVerificationListeNumeros(TCreationVirtuelle ACreation)
      : TRapportVerification(ACreation) {}

  TXiClientServeur_* Table() const { return FTable; }
  std::vector<uint32_t>& Numeros() { return FNumeros; }

  // The table's persistence name, the count, each number's Ident (0 for number 0); a number of
  // no article raises EExceptionArticleInexistant, both ways.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Keeps the numbers of existing articles, once each, in ascending order.
  void Actualiser() override;

 private:
  TXiClientServeur_* FTable = nullptr;
  std::vector<uint32_t> FNumeros;
};

// The database's verifier, run once a whole database has been read.
class IVerificateurNetBase : public IInterface {
 public:
  static constexpr TGUID IID{"{6EEA2B56-4D41-40D4-8C0C-41D456843640}"};
  using Parent = IInterface;

  virtual bool EstActif() = 0;
  virtual IPtr<IResultat> Verifier(IOptionsVerification& AOptions) = 0;
};

inline constexpr char16_t kTitreVerificationsFinLecture[] =
    u"---------------------------------------\r\nERREURS VERIFICATIONS FIN LECTURE";
// The options of the end-of-read verification; bit 0 is added while the Control key is down.
inline constexpr uint8_t kOptionsVerificationFinLecture = 0x24;

// Whether the Control key is down now: false until the console's interface gives its query.
void DefinirEtatToucheControle(std::function<bool()> AEtat);

// Runs an active verifier and files its findings in AResultat under
// kTitreVerificationsFinLecture.
void RapportFinLecture(IVerificateurNetBase& AVerificateur, IPtr<IResultat>& AResultat);

// At start-up: the report's class meta-information.
void EnregistrerRapportsVerification();
