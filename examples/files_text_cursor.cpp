// files_text_cursor: a text cursor over a data file, read front to back as
// words, numbers and the values after '=' signs.
//
// It writes "planets.txt" in the working directory and prints what it reads.
// No window, no controls.
#include <cstdio>
#include <string>

#include <vorlak/files/file_routines.h>
#include <vorlak/files/text_cursor.h>

int main()
{
    // Initialisation: a small data file, a count line then one record a line.
    FILE* file = nullptr;
    if (!openForWriting(file, "planets.txt")) return 1;
    writeLines(file, {"count = 3", "Mercury 0.39 88", "Venus 0.72 225", "Earth 1.00 365"});
    closeFile(file);

    TextCursor reader;
    if (!loadTextCursor(reader, "planets.txt")) return 1;

    // Update: the count after its '=', then each record word by word.
    int count = readValueInt(reader);
    readLine(reader);  // on to the first record
    for (int k = 0; k < count; k++) {
        std::string name = readToken(reader);
        float distanceAu = readFloatToken(reader);
        int yearDays = readIntToken(reader);
        readLine(reader);
        // Draw: one line per record.
        std::printf("%-8s %5.2f AU %4d days\n", name.c_str(), distanceAu, yearDays);
    }
    // Close: the cursor never leaves its buffer, even past the end.
    std::printf("at the end: \"%s\"\n", readWord(reader).c_str());
    return 0;
}
