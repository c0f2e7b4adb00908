#include "CommunProduits/Serialisation/Options/OptionsDeclarees.h"

TOptionsWrapperLibrairies::TOptionsWrapperLibrairies() {
  InitialiserRTTI(OptionsLibrairies(), TypeOptionsLibrairies());
}

TOptionsWrapperLibrairiesAS::TOptionsWrapperLibrairiesAS() {
  MettreAZero(&FOptions, TypeInfoDe<TypeOptionsLibrairies>());
  InitialiserRTTI(FOptions, TypeOptionsLibrairies());
}

TOptionsWrapperAdminServeur::TOptionsWrapperAdminServeur() {
  InitialiserRTTI(OptionsAdminServeur(), TypeOptionsAdminServeur());
}

TEnsembleDe<TypeNumCycle> TypeTestOptionsParametrables::SemainesUnACinquanteDeux() {
  TEnsembleDe<TypeNumCycle> semaines;
  for (uint8_t semaine = 1; semaine <= 52; ++semaine) semaines.Inclure({semaine});
  return semaines;
}

TypeTestOptionsParametrables& OptionsTest() {
  static TypeTestOptionsParametrables options;
  return options;
}

void TOptionsWrapperTest::DeclarerOptions(bool ARedeclaration) {
  TypeTestOptionsParametrables& o = OptionsTest();
  const TypeTestOptionsParametrables d;
  DeclarerBoolean(u"NotreBool", o.NotreBool, d.NotreBool, u"ce que fait ce booleen",
                  ARedeclaration);
  DeclarerInteger(u"NotreInt", o.NotreInt, d.NotreInt, u"une valeur entière", ARedeclaration);
  DeclarerSousOptions(u"MesOptions");
  DeclarerString(u"MesOptions.MaChaine", o.MesOptions.MaChaine, d.MesOptions.MaChaine,
                 u"chaine pour test", ARedeclaration);
  DeclarerEnum(u"MesOptions.MonEnum", reinterpret_cast<uint8_t&>(o.MesOptions.MonEnum),
               static_cast<uint8_t>(d.MesOptions.MonEnum), u"enum pour test",
               &TypeInfoDe<TypeEnumPourTest>(), ARedeclaration);
  DeclarerSetNonType(u"MesOptions.MesSemaines", &o.MesOptions.MesSemaines,
                     &d.MesOptions.MesSemaines, sizeof o.MesOptions.MesSemaines, u"des semaines",
                     ARedeclaration);
  DeclarerCardinal(u"MesOptions.UnCardinal", o.MesOptions.UnCardinal, d.MesOptions.UnCardinal,
                   u"un cardinal", ARedeclaration);
  DeclarerInt64(u"MesOptions.UnInt64", o.MesOptions.UnInt64, d.MesOptions.UnInt64, u"un Int64",
                ARedeclaration);
  DeclarerDouble(u"MesOptions.UnDouble", o.MesOptions.UnDouble, d.MesOptions.UnDouble, u"un Double",
                 ARedeclaration);
  DeclarerSousOptions(u"TesOptions");
  DeclarerSet(u"TesOptions.TonSetOfType", &o.TesOptions.TonSetOfType, &d.TesOptions.TonSetOfType,
              sizeof o.TesOptions.TonSetOfType, u"set of typé", &TypeInfoDe<TypeSetOfPourTest>(),
              ARedeclaration);
  DeclarerSetNonType(u"TesOptions.TonSetOfNonType", &o.TesOptions.TonSetOfNonType,
                     &d.TesOptions.TonSetOfNonType, sizeof o.TesOptions.TonSetOfNonType,
                     u"set of non typé", ARedeclaration);
  DeclarerTDateTime(u"TesOptions.UneDate", o.TesOptions.UneDate, d.TesOptions.UneDate, u"une date",
                    ARedeclaration);
}
