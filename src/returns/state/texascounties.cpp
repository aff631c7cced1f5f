/*
 * Builds the Texas county list and cuts the three-digit code back out of an entry. A name's place
 * in the table decides its code, and the same place is the index the report keeps for its county
 * items, so the order of the table carries meaning beyond display. Because the code stands at the
 * very end of an entry, it can be read back without parsing the name.
 */
#include "returns/state/texas.h"

namespace ovaft::state {

namespace {
// The counties in alphabetical order; the n-th carries the code 2n - 1.
// Eight entries are spelled as the forms have always shown them.
const char* const kCountyNames[] = {
    "Anderson", "Andrews", "Angelina", "Aransas", "Archer", "Armstrong", "Atascosa", "Austin COUNTY", "Bailey",
    "Bandera", "Bastrop", "Baylor", "Bee", "Bell", "Bexar", "Blanco", "Borden", "Bosque", "Bowie", "Brazoria",
    "Brazos", "Brewster", "Briscoe", "Brooks", "Brown", "Burleson", "Burnet", "Caldwell", "Calhoun", "Callahan",
    "Cameron", "Camp", "Carson", "Cass", "Castro", "Chambers", "Cherokee", "Childress", "Clay", "Cochran", "Coke",
    "Coleman", "Collin", "Collingsworth", "Colorado", "Comal", "Comanche", "Concho", "Cooke", "Coryell", "Cottle",
    "Crane", "Crockett", "Crosby", "Culberson", "Dallam", "Dallas", "Dawson", "Deaf Smith", "Delta", "Denton",
    "DeWitt", "Dickens", "Dimmit", "Donley", "Duval", "Eastland", "Ector", "Edwards", "Ellis", "El Paso", "Erath",
    "Falls", "Fannin", "Fayette", "Fisher", "Floyd", "Foard", "Fort Bend", "Franklin", "Freestone", "Frio",
    "Gaines", "Galveston", "Garza", "Gillespie", "Glasscock", "Goliad", "Gonzales", "Gray", "Grayson", "Gregg",
    "Grimes", "Guadalupe", "Hale", "Hall", "Hamilton", "Hansford", "Hardeman", "Hardin", "Harris", "Harrison",
    "Hartley", "Haskell", "Hays", "Hemphill", "Henderson", "Hidalgo", "Hill", "Hockley", "Hood", "Hopkins",
    "Houston COUNTY", "Howard", "Hudspeth", "Hunt", "Hutchinson", "Irion", "Jack", "Jackson", "Jasper",
    "Jeff Davis", "Jefferson", "Jim Hogg", "Jim Wells", "Johnson", "Jones", "Karnes", "Kaufman", "Kendall",
    "Kenedy", "Kent", "Kerr", "Kimble", "King", "Kinney", "Kleberg", "Knox", "Lamar", "Lamb", "Lampasas",
    "La Salle", "Lavaca", "Lee", "Leon", "Liberty", "Limestone", "Lipscomb", "Live Oak", "Llano", "Loving",
    "Lubbock", "Lynn", "McCulloch", "McLennan", "McMullen", "Madison", "Marion", "Martin", "Mason", "Matagorda",
    "Maverick", "Medina", "Menard", "Midland", "Milam", "Mills", "Mitchell", "Montague", "Montgomery", "Moore",
    "Morris", "Motley", "Nacogdoches", "Navarro", "Newton", "Nolan", "Nueces", "Ochiltree", "Oldham", "Orange",
    "Palo Pinto", "Panola", "Parker", "Parmer", "Pecos", "Polk", "Potter", "Presido", "Rains", "Randall",
    "Reagan", "Real", "Red River", "Reeves", "Refugio", "Roberts", "Robertson", "Rockwall", "Runnels", "Rusk",
    "Sabine", "San Augustine", "San Jacinto", "San Patricio", "San Saba", "Schleicher", "Scurry", "Shackelford",
    "Shelby", "Sherman", "Smith", "Somervell", "Starr", "Stephens", "Sterling", "Stonewall", "Sutton", "Swisher",
    "Tarrant", "Taylor", "Terrell", "Terry", "Throckmorton", "Titus", "Tom Green", "Travis", "Trinity",
    "Tyler COUNTY", "Upshur", "Upton", "Uvalde", "Val Verde", "Van Zant", "Victoria", "Walker", "Waller", "Ward",
    "Washington", "Webb", "Wharton", "Wheeler", "Wichita", "Wilbarger", "Willacy", "Williamson", "Wilson",
    "Winkler", "Wise", "Wood", "Yoakum", "Young", "Zapata", "Zavala",
};
}  // namespace

// The first call builds the list and it lives for the rest of the program, so the returned
// reference stays valid. Adding, removing or moving a name shifts both the code and the index of
// the names after it.
const QStringList& texasCounties() {
    static const QStringList list = [] {
        QStringList out;
        int n = 0;
        for (const char* name : kCountyNames) {
            // Counted up before use, so the first name has n = 1 and code 001. Cameron is the
            // 31st: 2 * 31 - 1 = 61, padded with zeros to 061.
            ++n;
            const QString code = QStringLiteral("%1").arg(2 * n - 1, 3, 10, QLatin1Char('0'));
            // This one entry has always carried a second blank before its code.
            const QString dash = QLatin1String(name) == QLatin1String("Cameron") ? QStringLiteral(" -  ")
                                                                                 : QStringLiteral(" - ");
            // Nothing may follow the code, since countyCode counts from the right; for the same
            // reason Cameron's wider gap does no harm there.
            out << QString::fromLatin1(name) + dash + code;
        }
        return out;
    }();
    return list;
}

// "Bell - 027" gives "027". An empty entry gives a null string, and one shorter than three
// characters would come back whole.
QString countyCode(const QString& entry) { return entry.isEmpty() ? QString() : entry.right(3); }

}  // namespace ovaft::state
