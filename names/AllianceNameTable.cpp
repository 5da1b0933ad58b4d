// The alliance names: rows invented for this game, built into a vector on first use.

#include <iterator>

#include "names/AllianceNameGenerator.h"

namespace burrow {
namespace {

// Each entry has the same chance in GetRandomAllianceName, so a name listed more than once comes
// up more often: HWZ stands here three times and is three times as likely as a name listed once.
// Removing repeats therefore changes the odds. The commas matter too: two string literals with no
// comma between them are joined without an error, so "Dusk" "Rust" would become the single row
// DuskRust. The array takes its size from the list, so rows can be added or removed without
// changing a count.
constexpr const char* kGenericNames[] = {
    "Tunnel.Wolves", "Rust 162", "The Clan", "Silver Hydra", "KNSC", "MRWF", "Mighty Den", "Golden Jade",
    "Rifenka", "Savage Rust", "<3<3", "Tasfenvor", "Cobalt44", "Die Rangers", "Dwellers_8", "Tormolu", "TLDN",
    "Bradorqua", "Silver Dawn", "Pack56", "SDZ", "Nomads-Hydra", "HiddenFrost", "Vault 166", "EternalSquad",
    "Tribe.Onyx", "Dorfimo", "Tribe_3", "Deep Raiders", "DarkOutlaws", "Zuri", "SilverOutlaws", "Lost Rebels",
    "Club Order", "ZPZB", "VDFC", "Team Outlaws", "Golden Thunder", "PTTK", "Dusk", "Rovorgul", "Vault 757",
    "Wolves90", "Golden Nomads", "Luquador", "Rust", "Torta", "Family of Jade", "Rust-Ravens", "The Hydra",
    "Lost Pack", "Dusk_3", "Dorfi", "UnitedCobalt", "Guild_7", "Los Vault", "Die Pack", "SNBH", "Makdermak",
    "Lost Jade", "Raiders 696", "ZWWR", "Hidden Steel", "Dorfimo", "Deep Crimson", "Tunnel.Wolves", "TPHL",
    "Bunker4", "Ulnix", "Cobalt", "Ravens.Dusk", "TKFT", "Den_5", "LRB", "Les Vault", "Raiders 350",
    "Wild Nest", "Den-Steel", "Golden Shadow", "BlackHive", "Wolves4", "Wynpla", "Vender", "Den", "Derbo",
    "Pack", "Club Rust", "SDGW", "Ironclad 555", "Legion7", "Clan.Raiders", "Los Hive", "Ember 480", "Wolves",
    "VGP", "Last Ironclad", "Team Wolves", "Eternal Rebels", "United Order", "Alliance", "Club Den", "SDZ",
    "The Rangers", "The Vault", "Eternal Wolves", "Clan.Amber", "Rangers-Hydra", "Ironclad", "Makjoqua",
    "The Order", "Bramiqua", "CLL", "Dark Amber", "The Rebels", "Jocra", "Legion", "Jomo", "^_^",
    "Lost Storm", "WDPL", "Iron Storm", "Club Nest", "Pack 216", "=^.^=", "Den-Steel", "Spartans-Dawn",
    "LastDen", "GTH", "Los Hive", "Amber_4", "Hidden Storm", "Burrow 173", "The Frost", "KMM", "Plakasar",
    "Hydra", "RGG", "MTTS", "GHKW", "Dwellers", "Tafencra", "BLK", "Storm", "GoldenTunnel", "Crimson60",
    "Hidden Phoenix", "Thunder", "Eternal Den", "PRRM", "Deep Clan", "Zulu", "IronRavens", "Burrow-Order",
    "Yxtas", "Jade 85", "Clan_9", "Burrow & Hydra", "Squad", "Los Crew", "Dark Order", "Deep Ravens",
    "Crew_3", "Iron Spartans", "Tabo", "The Thunder", "Iron Burrow", "Wolves_6", "The Legion", "Los Tunnel",
    "Jota", "Tabrami", "LPN", "Eternal Rust", "Burrow_6", "Jade-Tunnel", "DSN", "The Raiders", "x_x",
    "Pack-Hive", "Ravens", "Mighty Onyx", "Ritasgri", "Amber of Dawn", "Order 308", "SFFZ", "Deep Alliance",
    "Onyx & Legion", "Red Squad", "Brave Nomads", "Grilugri", "Kaplavel", "Hive.Spartans", "Deep Tribe",
    "Outlaws", "DMT", "Bunker-Onyx", "Hidden Cobalt", "Vault-Raiders", "Steel of Vault", "The Ravens",
    "Savage Ravens", "MightyShadow", "Hidden Clan", "UnitedStorm", "RKWM", "Last Hydra", "Union.Storm",
    "Savage Vault", "Jade", "Black Shadow", "IronEmber", "Makmaknix", "Lost Dwellers", "Last Crimson",
    "Los Union", "Black Spartans", "LostNomads", ":-)", "Legion 94", "Squad", "Burrow.Jade", "Brave Clan",
    "Braderul", "The Alliance", "Clan52", "CZF", "United Steel", "Deep Storm", "Den35", "MLZV", "Dark Dawn",
    "Savage Squad", "Nest of Burrow", "Guild39", "Mighty Tunnel", "VNW", "LKP", "Wynbo", "Storm 265",
    "Grilekgul", "Spartans_4", "Family38", "The Dwellers", "Jade.Nomads", "MBTL", "Burrow 563",
    "The Spartans", "The Dusk", "HWZ", "The Den", "DeepAmber", "Rust91", "DeepBunker", "The Jade",
    "Ironclad 756", "Black Ravens", "Les Steel", "FSFT", "Brave Alliance", "Kabraven", "Hydra & Union",
    "Tasar", "Tasvorcra", "Outlaws.Tribe", "BlackOnyx", "ZGHG", "Amber & Crew", "Order", "ZPFB", ">:D",
    "UnitedSteel", "Phoenix_4", "Onyx_4", "United Dusk", "Nomads.Thunder", "Crew", "Amber", "HFN", "Yxder",
    "Phoenix", "Mivel", "United Wolves", "Les Order", "FreeFrost", "Die Vault", "Ludermak", "MGSV",
    "Free Union", "Jade of Squad", "Free Vault", "Die Ravens", "The Wolves", "LostOnyx", "Yxquagul",
    "Die Clan", "RedRavens", "Gridor", "WildDusk", "FHG", "RTZZ", "GoldenCrimson", "Golden Den",
    "Northern Storm", "Pack-Burrow", "The Family", "Outlaws 811", "LTBM", "Eternal Hive", "Frost",
    "Guldordor", "WildPhoenix", "Club Tunnel", "Northern Vault", "*_*", "SavageWolves", "Les Bunker", "FMBN",
    "Los Dusk", "Crimson 601", "Storm_7", "Saryx", "RBGB", "Wild Dawn", "BlackCobalt", "Den_5", "WildShadow",
    "LSGT", "Onyx76", "FreeRavens", "Cralekmo", "LGP", "Crimson", "Brave Amber", "HDSZ", "SilverOutlaws",
    "Order 242", "Les Family", "Tunnel", "Hydra & Steel", "HNBG", "Shadow", "Red Guild", "The Union",
    "Team Legion", "Horde of Storm", "Alliance_5", "NGKB", "Horde-Frost", "Makmaknix", "Los Ravens", "Bunker",
    "Rita", "Onyx57", "The Tribe", "The Hive", "Guild_4", "Ulfi", "Vault", "Mozuzet", "NorthernCrew",
    "Free Frost", ">:D", "Derder", "Zubogul", "Squad 333", "Crayxgul", "NRKL", "Mikami", "Gritorul",
    "SavageRust", "Zetvor", "DNS", "BBHR", "LWDZ", "Red Rebels", "Onyx", "Dusk.Storm", "The Crew",
    "The Phoenix", "Fidor", "Die Hive", "Burrow_3", "Club Hydra", "Rebels 466", "DZTG", "Nest 42",
    "United Ember", "Silver Rust", "Zumobra", "Team Order", "Hydra_6", "The Tunnel", "FreeBurrow",
    "Hidden Phoenix", "Black Legion", "LostUnion", "Dark Squad", "Los Steel", "Black Rangers", "Venluul",
    "Die Pack", "Dawn_3", "HCSW", "Plasartor", "Last Cobalt", "Red Rangers", "Brave Tunnel", "Thunder", "PVR",
    "Wild Guild", "Rangers", "GoldenDusk", "Horde & Jade", "BMZS", "The Amber", "Last Hive", "The Ember",
    "Iron Vault", "Hive", "Horde", "Lost Squad", "LBV", "Spartans", "Rangers_1", "ZNPB", "Horde23",
    "Last Rangers", "Clan", "SilverNomads", "Hydra_2", "Last Wolves", "Mighty Tribe", "Outlaws72", "RTDV",
    "-_-", "GoldenOrder", "Raiders-Ember", "Maknixyx", "MWN", "Jade 857", "Dawn_4", "Ember-Burrow",
    "BlackFamily", "MVF", "DarkEmber", "Die Jade", "Lugul", "Torboul", "Black Onyx", "LMBN", "SilverDawn",
    "Deep Dusk", "Eternal Hydra", "Tribe & Steel", "The Dawn", "Spartans-Squad", "The Horde", "Lost Clan",
    "Mozetgri", "Guljowyn", "GFM", "Team Order", "EternalAmber", "The Nomads", "VBSZ", "BlackUnion",
    "The Cobalt", "Nest of Onyx", "Quayxcra", "Venluul", "KRLN", "Ember & Clan", "Tasfen", "Club Squad",
    "Nomads.Thunder", "Vorjo", "Rebels 353", "Los Dwellers", "Free Tunnel", "Hidden Nomads", "~~~",
    "LostRust", "HBZ", "Squad.Hydra", "Ember", "NSWR", "Yxpla", "GNS", "Joropla", "Sarlu", "WildCrimson",
    "DarkTunnel", "HWZ", "LastPhoenix", "Zetta", "Union", "Free Horde", "Sarzet", "The Crimson", "Mighty Den",
    "LastFamily", "Wild Amber", "WFN", "Steel_1", "Talek", "Tasgul", "WildAlliance", "LKP", "SPB", "DNPC",
    "VGSL", "FWDN", "NWL", "Bunker 292", "The Onyx", "Deep Thunder", "Red Rust", "Ravens", "Free Squad",
    "Kabrazet", "Iron Rangers", "VPG", "Crami", "United Hive", "Storm & Shadow", "HWZ", "Club Spartans",
    "Hydra.Nomads", "Horde-Guild", "Rotastor", "PTR", "Clan26", "IronClan", "Pack89", "The Ravens",
    "Spartans1", "Clan-Amber", "LSF", "Les Wolves", "Dusk_2", "Ember_4", "Los Crimson", "Dusk", "SavageSteel",
    "o/ o/", "Black Ironclad", "Steel", "Raiders & Rust", "Die Onyx", "Jotor", "Last Shadow", "Black Order",
    "Black Nest", "Los Wolves", "SMCF", "NTFN", "United Cobalt", "Black Phoenix", "BlackAlliance",
    "Deep Rebels", "Eternal Rust", "Raiders", "Guild", "Nest87", "Tribe.Rebels", "VGSL", "Los Hydra",
    "Les Phoenix", "MightyFrost", "Hive of Nest", "FTF", "Outlaws_9", "SVGZ", "The Ironclad", "Mighty Vault",
    "Rebels-Bunker", "IronRavens", "The Guild", "Free Onyx", "Free Shadow", "NTFN", "Nest of Burrow",
    "Dark Order", "BlackShadow", "Los Ember", "Dawn", "Brave Dwellers", "Frost_6", "Golden Burrow",
    "The Burrow", "Les Ravens", "Silver Dusk", "WMMC", "NBM", "Derjovor", "Last Cobalt", "Tribe of Vault",
    "Deep Bunker", "NorthernWolves", "Club Crew", "Union 738", "Cobalt_3", "Spartans 461", "Stofimo", "RZSR",
    "RBV", "Clan", "Silver Rebels", "DeepAmber", "Mighty Bunker", "Miwynta", "Bunker4", "The Jade", "VGSL",
    "NorthernHive", "Nomads", "Rebels", "Shadow46", "Order 242", "Cravel", "Outlaws 341", "Guild 860",
    "Los Hive", "Deep Raiders", "FHD", "Burrow", "The Pack", "Dawn.Vault", "!!!", "Team Dwellers",
    "Brave Guild", "Club Vault", "Golden Frost", "Ventapla", "Brave Den", "Free Dwellers", "LSMF", "Nest",
    "FNCC", "Team Amber", "Gulnix", "Nest & Jade", "Amber", "FFG", "Black Thunder", "Team Rust", "Burrow70",
    "The Rust", "Clan-Amber", "FDDR", "Tribe", "Last Union", "Quajojo", "Raiders 753", "Vault & Nest",
    "Nomads46", "Rust-Alliance", "Gulvenvor", "GLVT", "Kabo", "The Storm", "o_O", "Tribe & Steel", "WildDen",
    "The Nest", "Family", "Guild18", "Momifi", "Los Vault", "Rilek", "Gullu", "Thunder-Frost",
};

}  // namespace

// Hands out the one vector that the whole program shares, by const reference, so a caller pays
// nothing for the call and cannot change the rows. The reference stays good until the program's
// static objects are destroyed. GetRandomAllianceName needs at least one row, since it uses a
// random number below size() as an index and an empty vector has no valid index. The rows are
// plain ASCII, so bytes, characters and UTF-16 units agree: Rust 162 has 8 and may get a
// decorator, Pack-Hive has 9 and may not.
const std::vector<std::string>& AllianceNameGenerator::GenericNames() {
  // Runs once, when control first gets here; the language makes other threads that arrive
  // meanwhile wait until it is done. The constructor takes the two ends of the array and makes one
  // std::string per pointer, reading up to the closing zero byte, so a null pointer in the table
  // would be undefined behaviour. Order and repeats are kept: rows[0] is Tunnel.Wolves and rows[1]
  // is Rust 162. Being const, the vector never grows later, so references to single rows stay good
  // as well.
  static const std::vector<std::string> rows(std::begin(kGenericNames), std::end(kGenericNames));
  // Later calls come straight here and return the same object. GetRandomAllianceName binds the
  // result to a reference and copies just the row it drew; a plain `auto` there would copy the
  // whole table for each name. Some rows hold spaces, dots, slashes, an ampersand or angle
  // brackets, so code that takes a name from here cannot count on letters and digits alone.
  return rows;
}

}  // namespace burrow
