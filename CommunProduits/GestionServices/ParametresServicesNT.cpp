/*
 * Derives a service's names, command line and title from a prefix, a version and an instance key,
 * and keeps them with the account and the stop handler. The identifier and parameters are fixed at
 * construction, before the base class takes the data, while the titles are put together again at
 * each call. ParametresServiceVevezo fills in what does not depend on the instance, then lets the
 * constructors add the rest.
 */
#include "CommunProduits/GestionServices/ParametresServicesNT.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Nombres/Mathematique.h"

namespace {

// The CRC as a signed 32-bit number in upper-case hexadecimal: a negative value shows its
// two's complement.
String CrcInstance(StringView ACleInstance) {
  // Both the identifier and the titles carry this text. Another form or another CRC would give an
  // installed service a new name, and its existing unit would no longer be found.
  return Format(u"%x", {static_cast<int32_t>(TMethodesMathematique::Crc32_Old(ACleInstance))});
}

// Takes the data by value and returns it completed, so that it can run inside the base
// constructor's argument: FDonnees is private there and has no setter. Identifiant and Parametres
// are overwritten, whatever the caller put in them.
TypeDonneesServiceNT AvecNoms(TypeDonneesServiceNT ADonnees, const TypeVersion& AVersion,
                              StringView ACleInstance, StringView APrefixeIdentifiant) {
  const TypeVersion v = AVersion.VersionMillesime();
  // With the prefix "VevezoQov" and the numbers 12 and 3 in v, the identifier is
  // "VevezoQov123Service" followed by the CRC.
  ADonnees.Identifiant = Format(u"%s%d%dService%s", {APrefixeIdentifiant, v.GetNumeroOuZero(0),
                                                     v.GetNumeroOuZero(1), CrcInstance(ACleInstance)});
  ADonnees.Parametres = Format(u" -Serveur \"%s\"", {ACleInstance});
  return ADonnees;
}

}  // namespace

TParametresServiceNT::TParametresServiceNT(TypeDonneesServiceNT ADonnees)
    : TImplemente(true), FDonnees(std::move(ADonnees)) {}

// Without a handler the request is dropped silently.
void TParametresServiceNT::Signaler(uint32_t A, uint32_t B, uint32_t C) {
  if (FDonnees.Notification) FDonnees.Notification->DemanderArret(A, B, C);
}

TParametresServiceNTStd::TParametresServiceNTStd(TypeDonneesServiceNT ADonnees, StringView ATitre)
    : TParametresServiceNT(std::move(ADonnees)), FTitre(ATitre) {}

TParametresServicesNTMultiServeur::TParametresServicesNTMultiServeur(
    TypeDonneesServiceNT ADonnees, const TypeVersion& AVersion, StringView ACleInstance,
    StringView APrefixeIdentifiant, StringView APrefixeTitre)
    : TParametresServiceNT(AvecNoms(std::move(ADonnees), AVersion, ACleInstance, APrefixeIdentifiant)),
      FVersionMillesime(AVersion.VersionMillesime()),
      FCleInstance(ACleInstance),
      FPrefixeTitre(APrefixeTitre) {}

// SuffixeTitre() is pure virtual here, so the title can't be built in this class's constructor.
String TParametresServicesNTMultiServeur::GetTitre() {
  return Format(u"%s %d%d %s (%s)", {FPrefixeTitre, FVersionMillesime.GetNumeroOuZero(0),
                                      FVersionMillesime.GetNumeroOuZero(1), SuffixeTitre(),
                                      CrcInstance(FCleInstance)});
}

TParametresServicesNTMultiServeurInfosXFCG::TParametresServicesNTMultiServeurInfosXFCG(
    TypeDonneesServiceNT ADonnees, const TypeVersion& AVersion, StringView ACleInstance,
    StringView APrefixeIdentifiant, StringView APrefixeTitre, StringView ASuffixeTitre)
    : TParametresServicesNTMultiServeur(std::move(ADonnees), AVersion, ACleInstance,
                                        APrefixeIdentifiant, APrefixeTitre),
      FSuffixeTitre(ASuffixeTitre) {}

// Unlike the base title, this one adds no CRC: the suffix must itself tell the instances apart.
String TParametresServicesNTMultiServeurInfosXFCG::GetTitre() {
  const TypeVersion& v = VersionMillesime();
  return Format(u"%s %d%d %s", {PrefixeTitre(), v.GetNumeroOuZero(0), v.GetNumeroOuZero(1),
                                FSuffixeTitre});
}

IPtr<IParametresServicesNT> ParametresServiceVevezo(const TypeVersion& AVersion,
                                                    const IPtr<IGestionArretApp>& ANotification,
                                                    StringView ACleInstance,
                                                    StringView AExecutable,
                                                    const TypeLoginOffusque& ALogin,
                                                    const TypeMotDePasseOffusque& AMotDePasse) {
  TypeDonneesServiceNT donnees;
  donnees.Notification = ANotification;
  donnees.Description = u"Service du Vevezo QOV";
  donnees.Executable = AExecutable;
  donnees.Login = ALogin;
  donnees.MotDePasse = AMotDePasse;
  // The suffix starts with a space and GetTitre adds another, hence the two spaces before the
  // parenthesis.
  return CreerReference<IParametresServicesNT, TParametresServicesNTMultiServeurInfosXFCG>(
      std::move(donnees), AVersion, ACleInstance, u"VevezoQov", u"Vevezo QOV",
      u" (" + CrcInstance(ACleInstance) + u")");
}
