"""Name material for the content generator: invented first names, surname syllables, nicknames and brands."""

import re

_TRIPLE = re.compile(r"(.)\1\1+", re.IGNORECASE)


def no_tripled_letter(name):
    """Joins of syllables can meet on a doubled letter ("Bell" + "lette"): no name writes a letter three times
    running, so a run is cut back to two ("Bellette"). Draws nothing, so later names stay as they were."""
    return _TRIPLE.sub(lambda m: m.group(0)[:2], name)


def tripled_letter(text):
    """The first run of one letter three times or more in `text`, or None."""
    m = _TRIPLE.search(text)
    return m.group(0) if m else None

# Nationality values, in enumeration order.
AMERICAN, BRITISH, MAXICAN, FRENCH, RUSSIAN, GERMAN, FILIPINO, AUSTRALIAN, CANADIAN, IRISH = range(10)

FIRST_MALE = {
    AMERICAN: ["Darnell", "Tyrell", "Marcus", "Dwayne", "Caleb", "Jalen", "Trevon", "Wesley", "Brandon", "Isaiah",
               "Cody", "Malik", "Dante", "Luther", "Rashad", "Corey", "Damon", "Elijah", "Jerome", "Travis"],
    BRITISH: ["Alfie", "Harvey", "Jordan", "Kieran", "Lewis", "Nathan", "Owen", "Ryan", "Tommy", "Jamie",
              "Connor", "Dean", "Craig", "Gareth", "Callum", "Reece", "Bradley", "Elliot", "Jake", "Stuart"],
    MAXICAN: ["Alejandro", "Emiliano", "Joaquin", "Rodrigo", "Santiago", "Mateo", "Ramiro", "Esteban", "Julio",
              "Octavio", "Lazaro", "Ignacio", "Fermin", "Abel", "Cruz", "Rogelio", "Eliseo", "Teodoro"],
    FRENCH: ["Mathis", "Yanis", "Bastien", "Florian", "Killian", "Lucas", "Theo", "Quentin", "Remi", "Gaetan",
             "Anthony", "Loic", "Maxime", "Cedric", "Hugo", "Romain", "Baptiste", "Jeremie"],
    RUSSIAN: ["Dmitri", "Artyom", "Grigori", "Kirill", "Maksim", "Nikita", "Oleg", "Pavel", "Ruslan", "Stanislav",
              "Timur", "Vadim", "Yegor", "Zakhar", "Bogdan", "Matvei", "Arseni", "Lev"],
    GERMAN: ["Lukas", "Jonas", "Felix", "Niklas", "Tobias", "Matthias", "Dominik", "Sven", "Jannik", "Moritz",
             "Henrik", "Kai", "Till", "Bastian", "Lennart", "Malte", "Fabian", "Ole"],
    FILIPINO: ["Jomar", "Rodel", "Arnel", "Jericho", "Marlon", "Rommel", "Jayson", "Ruel", "Dindo", "Ariel",
               "Carlo", "Elmer", "Noel", "Reymart", "Jonel", "Alvin", "Renato", "Dennis"],
    AUSTRALIAN: ["Brodie", "Lachlan", "Mitchell", "Kane", "Jarrah", "Hayden", "Riley", "Zac", "Bailey", "Cooper",
                 "Darcy", "Flynn", "Nash", "Corbin", "Lincoln", "Beau", "Harley", "Jed"],
    CANADIAN: ["Gabriel", "Olivier", "Logan", "Tristan", "Mathieu", "Colton", "Dawson", "Evan", "Landon", "Nolan",
               "Samuel", "Xavier", "Brayden", "Carter", "Etienne", "Owen", "Wyatt", "Hunter"],
    IRISH: ["Cian", "Darragh", "Eoin", "Fionn", "Oisin", "Padraig", "Ronan", "Seamus", "Tadhg", "Cormac",
            "Diarmuid", "Lorcan", "Niall", "Ciaran", "Donal", "Cathal", "Rory", "Colm"],
}

FIRST_FEMALE = {
    AMERICAN: ["Keisha", "Tamara", "Brianna", "Jasmine", "Shelby", "Dana", "Monique", "Kayla", "Raven", "Alicia",
               "Courtney", "Destiny"],
    BRITISH: ["Chloe", "Leanne", "Gemma", "Holly", "Jade", "Kirsty", "Megan", "Sophie", "Stacey", "Abigail",
              "Imogen", "Bethany"],
    MAXICAN: ["Ximena", "Guadalupe", "Paloma", "Marisol", "Itzel", "Renata", "Citlali", "Yesenia", "Lucia",
              "Fernanda", "Araceli", "Noemi"],
    FRENCH: ["Manon", "Oceane", "Camille", "Elodie", "Lea", "Margaux", "Clemence", "Aurelie", "Solene", "Ines",
             "Maelle", "Justine"],
    RUSSIAN: ["Anastasia", "Darya", "Irina", "Ksenia", "Milana", "Oksana", "Polina", "Svetlana", "Yulia", "Zlata",
              "Alyona", "Vera"],
    GERMAN: ["Lena", "Johanna", "Katrin", "Miriam", "Anja", "Svenja", "Franziska", "Greta", "Helene", "Ronja",
             "Wiebke", "Carla"],
    FILIPINO: ["Maricel", "Jonalyn", "Rowena", "Analyn", "Rhea", "Lovely", "Kristine", "Jhoanna", "Mylene",
               "Charmaine", "Rosalie", "Divina"],
    AUSTRALIAN: ["Tahlia", "Kirra", "Brooke", "Jaime", "Sienna", "Skye", "Matilda", "Ebony", "Mackenzie", "Tegan",
                 "Shae", "Indi"],
    CANADIAN: ["Amelie", "Brooklyn", "Chantal", "Genevieve", "Josee", "Madison", "Rosalie", "Noemie", "Kaitlyn",
               "Sarah", "Maude", "Paige"],
    IRISH: ["Aoife", "Caoimhe", "Niamh", "Orla", "Saoirse", "Siobhan", "Grainne", "Roisin", "Clodagh", "Eabha",
            "Ailbhe", "Muireann"],
}

_ENGLISH_A = (["Ash", "Brack", "Cal", "Dun", "Fair", "Gar", "Hal", "Hol", "Kirk", "Lang", "Mar", "Nor", "Pen",
               "Ral", "Stan", "Thorn", "Whit", "Wick", "Brom", "Crest"],
              ["ford", "well", "more", "ley", "ton", "wick", "by", "field", "wood", "sworth", "ridge", "cott",
               "dale", "stead", "burn", "ham"])
_ENGLISH_B = (["Bram", "Cob", "Fen", "Hart", "Lock", "Mil", "Pil", "Rad", "Shel", "Tad", "Wain", "Yar", "Ock",
               "Brid", "Cran", "Ames"],
              ["ington", "bury", "croft", "thwaite", "worth", "shaw", "gate", "combe", "hurst", "low", "den",
               "wright"])
_ENGLISH_C = (["Bar", "Cul", "Dar", "Ell", "Gil", "Haw", "Kel", "Mack", "Pres", "Ross", "Sut", "Tal", "Wal",
               "Bun", "Coo", "Gum"],
              ["ridge", "ston", "combe", "lett", "ingham", "away", "ery", "ins", "ley", "ford", "ock", "by"])

SURNAME_PARTS = {
    AMERICAN: _ENGLISH_A,
    BRITISH: _ENGLISH_B,
    MAXICAN: (["Alva", "Barra", "Casti", "Esqui", "Garfi", "Luce", "Monte", "Olive", "Quin", "Rive", "Sala",
               "Teje", "Valde", "Zamo", "Ibarro", "Coro"],
              ["rado", "zano", "llero", "vel", "dillo", "nares", "jeda", "rrez", "tero", "nez", "gas", "rega"]),
    FRENCH: (["Beau", "Char", "Dela", "Fon", "Gre", "Lam", "Mer", "Pel", "Roch", "Vau", "Tre", "Bel", "Cour",
              "Mont", "Sau", "Gir"],
             ["mont", "lier", "vaux", "tier", "court", "reau", "vin", "quet", "ssac", "gnac", "rand", "teau"]),
    RUSSIAN: (["Bel", "Vor", "Grom", "Kal", "Lob", "Mor", "Ogur", "Pet", "Rus", "Sokol", "Tar", "Ushak", "Zhel",
               "Krug", "Dub", "Zar"],
              ["ovsky", "anov", "enko", "ykin", "itsyn", "arev", "unov", "yshev", "ashin", "eyev"]),
    GERMAN: (["Alten", "Brenn", "Dorn", "Eisen", "Falken", "Gold", "Hagel", "Kessel", "Lind", "Mohr", "Roth",
              "Stahl", "Tann", "Wald", "Zimmer", "Ruh"],
             ["mann", "berger", "hauer", "feld", "bach", "ke", "inger", "rath", "stedt", "brink", "mayer"]),
    FILIPINO: (["Bala", "Dima", "Mag", "Pana", "Sala", "Tala", "Baca", "Laca", "Mana", "Sumu", "Caba", "Dala",
                "Ilag", "Tupa", "Gali", "Lumu"],
               ["nag", "gtas", "ligan", "bayan", "pang", "ngit", "mban", "ndo", "lao", "basa"]),
    AUSTRALIAN: _ENGLISH_C,
    CANADIAN: (["Bou", "Lav", "Mac", "Ther", "Gau", "Bell", "Fitz", "Dess", "Hal", "Pell", "Car", "Row", "Stan",
                "Tremb", "Lefe", "Ouel"],
               ["chard", "oie", "lette", "rien", "ville", "more", "ton", "gerald", "aire", "bury", "ley", "ault"]),
    IRISH: (["Dal", "Grath", "Hanr", "Keir", "Loin", "Mar", "Shaugh", "Tier", "Cull", "Flan", "Garr", "Murch",
             "Conn", "Breen", "Dow", "Lan"],
            ["ahan", "ery", "igan", "an", "ey", "agh", "ane", "ity", "in", "ogue"]),
}

# Feminine forms of Russian surname endings.
RUSSIAN_FEMININE = {"ovsky": "ovskaya", "anov": "anova", "ykin": "ykina", "itsyn": "itsyna", "arev": "areva",
                    "unov": "unova", "yshev": "ysheva", "ashin": "ashina", "eyev": "eyeva"}

NICK_ADJECTIVES = ["Iron", "Steel", "Thunder", "Silent", "Golden", "Wild", "Quick", "Stone", "Electric",
                   "Midnight", "Desert", "Arctic", "Crimson", "Velvet", "Savage", "Lucky", "Rapid", "Cold",
                   "Copper", "Rolling", "Storm", "Granite", "Neon", "Rusty", "Smoking", "Sly", "Hollow", "Royal",
                   "Tidal", "Bitter", "Northern", "Southern", "Frozen", "Burning", "Lone", "Grim"]
NICK_NOUNS = ["Hammer", "Viper", "Wolf", "Bull", "Tank", "Comet", "Reaper", "Anvil", "Spider", "Mongoose", "Jet",
              "Panther", "Rocket", "Falcon", "Shark", "Mamba", "Titan", "Ghost", "Bear", "Badger", "Ram",
              "Hornet", "Lynx", "Piston", "Gator", "Raven", "Boulder", "Blizzard", "Jackal", "Heron", "Dynamo",
              "Sentinel", "Hatchet", "Owl", "Stallion", "Kestrel"]

STAFF_NICKS = ["Doc", "Chief", "Sarge", "Prof", "Boss", "Coach", "Skip", "Gaffer", "Ace", "Pops", "Sparks",
               "Moose", "Tiny", "Red", "Slim", "Duke", "Lefty", "Sunny", "Bricks", "Scout", "Knuckles", "Whistle",
               "Ledger", "Clipboard", "Smiley", "Hawk", "Fixer", "Rooster", "Pepper", "Brass", "Mack", "Turbo",
               "Bandage", "Echo", "Inky", "Dash", "Ticker", "Ripple", "Goose", "Maestro", "Nails", "Buzz"]

BRAND_FIRST = ["Quillmark", "Harrowgate", "Bluecrest", "Ironvale", "Tallowby", "Veltrix", "Marrowfield",
               "Copperlane", "Sunderbolt", "Kestrelwing", "Oakhollow", "Brightwater", "Zephyrine", "Granmoor"]
BRAND_SECOND = ["Energy Drinks", "Tyres", "Mutual", "Sportswear", "Cola", "Motors", "Insurance", "Telecom",
                "Protein", "Watches", "Logistics", "Airlines", "Timber", "Bank"]
