-- wrk script: add requests against a seeded board of ENTRIES names.
-- Every wrk thread owns its own slice of the names and raises their scores each time, so
-- every request is a real write (a new best score), the costly case.
-- Arguments: WRITE_CODE ENTRIES
local thread_count = 0

function setup(thread)
  thread:set("id", thread_count)
  thread_count = thread_count + 1
end

function init(args)
  write_code = args[1]
  entries = tonumber(args[2])
  counter = 0
end

function request()
  counter = counter + 1
  local slice = math.floor(entries / 4)
  local name = string.format("player%04d", (id * slice + counter % slice) % entries)
  local score = 1000000 + counter
  return wrk.format("GET", "/lb/" .. write_code .. "/add/" .. name .. "/" .. score)
end
